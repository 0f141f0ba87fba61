/*
 * Builds a reduced translation prompt with one user message and no example pair or pre-reply. It
 * borrows the placeholder filling, glossary lookup, line numbering and user prefix from
 * PromptBuilder, so a change to those formats there reaches this prompt as well.
 */
#include "ModuleFolders/PromptBuilder/PromptBuilderLocal.h"

#include "ModuleFolders/PromptBuilder/PromptBuilder.h"
#include "ModuleFolders/PromptBuilder/PromptTemplates.h"
#include "ModuleFolders/TextProcessor/ReplacementRules.h"
#include "ModuleFolders/TextProcessor/UnicodeText.h"

namespace lirane {

std::string PromptBuilderLocal::get_system_default(const PromptSettings& settings) {
    return load_prompt_template(settings.chinese_target
                                    ? "./Resource/Prompt/Local/local_system_zh.txt"
                                    : "./Resource/Prompt/Local/local_system_en.txt");
}

std::string PromptBuilderLocal::build_system(const PromptSettings& settings,
                                             const std::string& source_lang) {
    return strip_text(PromptBuilder::_replace_language_placeholders(get_system_default(settings),
                                                                    settings, source_lang));
}

// The list of previous lines is accepted but not used, so no context is sent. The system prompt
// comes from the local template whatever `built_in_prompt` or `custom_prompt` say.
PromptParts PromptBuilderLocal::generate_prompt_LocalLLM(const PromptSettings& settings,
                                                         const Json& source_text_dict,
                                                         const std::vector<std::string>&,
                                                         const std::string& source_lang) {
    PromptParts prompt;
    prompt.system = build_system(settings, source_lang);
    if (settings.glossary) {
        if (const std::string glossary =
                PromptBuilder::build_glossary_prompt(settings, source_text_dict);
            !glossary.empty()) {
            // The glossary block already begins with a newline, so this extra one leaves a blank
            // line after the template. The log receives the block without it.
            prompt.system += "\n" + glossary;
            prompt.extra_log.push_back(glossary);
        }
    }
    prompt.messages.push_back(
        chat_message("user", PromptBuilder::build_userQueryPrefix(settings) + "<textarea>\n" +
                                 PromptBuilder::build_source_text(settings, source_text_dict) +
                                 "\n</textarea>"));
    return prompt;
}

} // namespace lirane
