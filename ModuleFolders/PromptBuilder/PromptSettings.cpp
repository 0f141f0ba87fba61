/*
 * Turns a task's settings map into one PromptSettings value, so that the prompt builders work from
 * typed fields. PromptSettings::from reads its keys through setting_value, and each result is
 * converted to the type of the field it lands in. The two prompt selections are nested objects and
 * go through selection_of first, which splits them into an id and a text.
 */
#include "ModuleFolders/PromptBuilder/PromptSettings.h"

#include "Base/ConfigKeys.h"
#include "ModuleFolders/PromptBuilder/PromptBuilderEnum.h"
#include "ModuleFolders/TranslatorUtil/TranslatorUtil.h"

namespace lirane {

namespace {

struct Selection {
    std::optional<int> id;
    std::string content;
};

// Each part is taken only if it has the expected type, so a malformed selection gives no id, an
// empty text or both, and does not throw. An id stored as a string or a fraction counts as absent.
Selection selection_of(const Json& value) {
    Selection selection;
    if (!value.is_object()) {
        return selection;
    }
    if (const auto id = value.find("last_selected_id");
        id != value.end() && id->is_number_integer()) {
        selection.id = id->get<int>();
    }
    if (const auto content = value.find("prompt_content");
        content != value.end() && content->is_string()) {
        selection.content = content->get<std::string>();
    }
    return selection;
}

} // namespace

PromptSettings PromptSettings::from(const Json& settings) {
    using namespace config_key;
    PromptSettings s;
    s.target_language = setting_value(settings, TARGET_LANGUAGE);
    s.chinese_target = TranslatorUtil::is_chinese_target(s.target_language);

    const auto translation = selection_of(setting_value(settings, TRANSLATION_PROMPT_SELECTION));
    // An absent id equals none of the three, and an id outside them is dropped here, so
    // built_in_prompt stays empty and the user's own text applies. That text is copied in either
    // case.
    if (translation.id == COMMON || translation.id == COT || translation.id == THINK) {
        s.built_in_prompt = translation.id;
    }
    s.custom_prompt = translation.content;
    s.glossary = setting_value(settings, PROMPT_DICTIONARY_SWITCH);
    s.glossary_entries = setting_value(settings, PROMPT_DICTIONARY_DATA);
    s.exclusion_list = setting_value(settings, EXCLUSION_LIST_SWITCH);
    s.exclusion_entries = setting_value(settings, EXCLUSION_LIST_DATA);
    s.characters = setting_value(settings, CHARACTERIZATION_SWITCH);
    s.character_entries = setting_value(settings, CHARACTERIZATION_DATA);
    s.world_building = setting_value(settings, WORLD_BUILDING_SWITCH);
    s.world_building_text = setting_value(settings, WORLD_BUILDING_CONTENT);
    s.writing_style = setting_value(settings, WRITING_STYLE_SWITCH);
    s.writing_style_text = setting_value(settings, WRITING_STYLE_CONTENT);
    s.translation_examples = setting_value(settings, TRANSLATION_EXAMPLE_SWITCH);
    s.example_entries = setting_value(settings, TRANSLATION_EXAMPLE_DATA);
    s.few_shot = setting_value(settings, FEW_SHOT_AND_EXAMPLE_SWITCH);
    s.previous_lines = setting_value(settings, PRE_LINE_COUNTS);

    s.source_polish = setting_value(settings, POLISHING_MODE_SELECTION) == "source_text_polish";
    const auto polishing = selection_of(setting_value(settings, POLISHING_PROMPT_SELECTION));
    // An absent id compares unequal, so this is true only when the shipped polishing prompt is
    // explicitly selected.
    s.polish_built_in = polishing.id == POLISH_COMMON;
    s.polish_custom_prompt = polishing.content;
    s.polishing_style = setting_value(settings, POLISHING_STYLE_SWITCH);
    s.polishing_style_text = setting_value(settings, POLISHING_STYLE_CONTENT);
    s.polishing_previous_lines = setting_value(settings, POLISHING_PRE_LINE_COUNTS);
    return s;
}

} // namespace lirane
