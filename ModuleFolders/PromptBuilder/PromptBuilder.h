#pragma once

#include "Base/Json.h"
#include "ModuleFolders/PromptBuilder/PromptBuilderEnum.h"
#include "ModuleFolders/PromptBuilder/PromptParts.h"
#include "ModuleFolders/PromptBuilder/PromptSettings.h"

#include <optional>
#include <string>
#include <vector>

namespace lirane {

// Turns one chunk into what a chat model is sent for translation: a system prompt (a base
// template plus blocks from the user's tables) and the messages (optional few-shot pair, the
// numbered lines inside a <textarea>, optional pre-reply). Stateless; `settings` are the
// task's prompt settings, read once per task.
class PromptBuilder {
public:
    static PromptParts generate_prompt(const PromptSettings& settings, const Json& source_text_dict,
                                       const std::vector<std::string>& previous_text_list,
                                       const std::string& source_lang);

    // The built-in template of the selected prompt with the language names filled in. Throws
    // std::invalid_argument when a user prompt is selected.
    static std::string build_system(const PromptSettings& settings, const std::string& source_lang);
    // The raw template of a built-in prompt for the configured target language; any other
    // preset gives the Chinese general template.
    static std::string get_system_default(const PromptSettings& settings, int prompt_preset);
    static std::string _replace_language_placeholders(const std::string& prompt_text,
                                                      const PromptSettings& settings,
                                                      const std::string& source_lang);

    // Items numbered 1, 2, ...; a multi-line item as a list block of sub-lines numbered from
    // its line count down to 1.
    static std::string build_source_text(const PromptSettings& settings,
                                         const Json& source_text_dict);
    // The same numbering; `trim_trailing_space` drops the single trailing blank of a sub-line.
    static std::string number_source_text(const Json& source_text_dict, bool trim_trailing_space);

    static std::string build_glossary_prompt(const PromptSettings& settings,
                                             const Json& input_dict);
    static std::string build_ntl_prompt(const PromptSettings& settings, const Json& input_dict);
    static std::string build_characterization(const PromptSettings& settings,
                                              const Json& input_dict);
    static std::string build_world_building(const PromptSettings& settings);
    static std::string build_writing_style(const PromptSettings& settings);
    static std::string build_translation_example(const PromptSettings& settings);
    static std::string build_pre_text(const PromptSettings& settings,
                                      const std::vector<std::string>& previous_text_list);
    static std::string build_userQueryPrefix(const PromptSettings& settings);
    static std::string build_userExamplePrefix(const PromptSettings& settings);
    static std::string build_modelExamplePrefix(const PromptSettings& settings);
    static std::string build_modelResponsePrefix(const PromptSettings& settings, int prompt_id);
};

} // namespace lirane
