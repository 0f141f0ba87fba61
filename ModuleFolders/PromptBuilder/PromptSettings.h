#pragma once

#include "Base/Json.h"

#include <optional>
#include <string>

namespace lirane {

// What the prompt builders take from a task's settings, read once per task instead of looked
// up by key for every prompt. The rule tables are kept as read (lists of maps of strings).
struct PromptSettings {
    std::string target_language = "chinese_simplified";
    // A Chinese target selects the Chinese wording of every template and block.
    bool chinese_target = true;

    // Translation: the built-in prompt chosen (100, 200, 300), else the user's own text.
    std::optional<int> built_in_prompt;
    std::string custom_prompt;
    bool glossary = false;
    Json glossary_entries = Json::array();
    bool exclusion_list = false;
    Json exclusion_entries = Json::array();
    bool characters = false;
    Json character_entries = Json::array();
    bool world_building = false;
    std::string world_building_text;
    bool writing_style = false;
    std::string writing_style_text;
    bool translation_examples = false;
    Json example_entries = Json::array();
    bool few_shot = true;
    long long previous_lines = 0;

    // Polishing: of the source texts ("source_text_polish") rather than the translations.
    bool source_polish = false;
    bool polish_built_in = true; // the shipped polishing prompt, else the user's own text
    std::string polish_custom_prompt;
    bool polishing_style = false;
    std::string polishing_style_text;
    long long polishing_previous_lines = 0;

    // Read from a settings map; what it lacks or holds in another type takes the default.
    static PromptSettings from(const Json& settings);
};

} // namespace lirane
