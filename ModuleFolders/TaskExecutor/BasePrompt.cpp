/*
 * Picks the base prompt that is shown in a task's log. Polishing is decided by the selected prompt
 * alone, while translation looks at the platform's prompt flavour first and at the selection only
 * for the standard one.
 */
#include "ModuleFolders/TaskExecutor/BasePrompt.h"

#include "Base/ConfigKeys.h"
#include "ModuleFolders/PromptBuilder/PromptBuilder.h"
#include "ModuleFolders/PromptBuilder/PromptBuilderLocal.h"
#include "ModuleFolders/PromptBuilder/PromptBuilderPolishing.h"
#include "ModuleFolders/PromptBuilder/PromptBuilderSakura.h"

namespace lirane {

namespace {

std::string selected_prompt_text(const Json& selection) {
    // The object check comes first because value() throws on any other JSON type; a missing or
    // non-text entry gives an empty string.
    const auto content = selection.is_object() ? selection.value("prompt_content", Json()) : Json();
    return content.is_string() ? content.get<std::string>() : std::string();
}

int selected_id(const Json& selection) {
    const auto id = selection.is_object() ? selection.value("last_selected_id", Json()) : Json();
    // 0 matches none of the built-in ids tested below, so an unreadable id leads to the
    // selection's own text.
    return id.is_number_integer() ? id.get<int>() : 0;
}

} // namespace

std::string base_prompt_of_task(const TaskSettings& task) {
    const auto& settings = task.all;
    const auto prompt_settings = PromptSettings::from(settings);
    if (task.mode == TaskType::POLISH) {
        const auto selection = config_value(settings, config_key::POLISHING_PROMPT_SELECTION);
        return selected_id(selection) == 10001
                   ? PromptBuilderPolishing::build_system(prompt_settings)
                   : selected_prompt_text(selection);
    }
    const auto& source_lang = task.source_language;
    // Local and Sakura platforms return here, so a selected template has no effect on them.
    switch (task.platform.vendor->prompt_flavour) {
    case PromptFlavour::LOCAL:
        return PromptBuilderLocal::build_system(prompt_settings, source_lang);
    case PromptFlavour::SAKURA:
        return PromptBuilderSakura::build_system(prompt_settings, source_lang);
    case PromptFlavour::STANDARD:
        break;
    }
    const auto selection = config_value(settings, config_key::TRANSLATION_PROMPT_SELECTION);
    const int id = selected_id(selection);
    if (id == 100 || id == 200 || id == 300) {
        return PromptBuilder::build_system(prompt_settings, source_lang);
    }
    return selected_prompt_text(selection);
}

} // namespace lirane
