/*
 * Builds the request for a Sakura model: a system text from a fixed template and one user message
 * with the instruction and the numbered source lines. generate_prompt_sakura drives the rest:
 * build_system gives the system text, build_glossary the matching terms when the glossary is on,
 * and PromptBuilder::build_source_text the numbering. Whether any term matched decides which of
 * two instruction wordings is sent. The source language and the previous lines have no effect on
 * the text.
 */
#include "ModuleFolders/PromptBuilder/PromptBuilderSakura.h"

#include "Base/JsonFields.h"
#include "ModuleFolders/PromptBuilder/PromptBuilder.h"
#include "ModuleFolders/PromptBuilder/PromptTemplates.h"
#include "ModuleFolders/TextProcessor/ReplacementRules.h"

namespace lirane {

std::string PromptBuilderSakura::get_system_default(const PromptSettings&) {
    return load_prompt_template("./Resource/Prompt/Sakura/sakura_system_zh.txt");
}

std::string PromptBuilderSakura::build_system(const PromptSettings& settings, const std::string&) {
    return get_system_default(settings);
}

std::string PromptBuilderSakura::build_glossary(const PromptSettings& settings,
                                                const Json& input_dict) {
    const Json& entries = settings.glossary_entries;
    if (!entries.is_array()) {
        return {};
    }
    std::string glossary;
    for (const Json& entry : entries) {
        const std::string src = string_or(entry, "src");
        // An entry is kept when its src occurs in at least one string value of the chunk; values
        // of other types are passed over. Kept entries stay in table order.
        bool used = false;
        for (const auto& [key, value] : input_dict.items()) {
            used = used ||
                   (value.is_string() && value.get<std::string>().find(src) != std::string::npos);
        }
        if (!used) {
            continue;
        }
        const std::string info = string_or(entry, "info");
        // The line break goes in front of each line but the first, so the block does not end in
        // one.
        glossary += (glossary.empty() ? "" : "\n") + src + "->" + string_or(entry, "dst") +
                    (info.empty() ? "" : " #" + info);
    }
    return glossary;
}

PromptParts PromptBuilderSakura::generate_prompt_sakura(const PromptSettings& settings,
                                                        const Json& source_text_dict,
                                                        const std::vector<std::string>&,
                                                        const std::string& source_lang) {
    PromptParts prompt;
    prompt.system = build_system(settings, source_lang);
    std::string glossary;
    if (settings.glossary) {
        glossary = build_glossary(settings, source_text_dict);
    }
    const std::string numbered = PromptBuilder::build_source_text(settings, source_text_dict);
    // An empty glossary means either that the switch is off or that no term matched; both give the
    // wording without a term table and log nothing.
    if (glossary.empty()) {
        prompt.messages.push_back(
            chat_message("user", "将下面的日文文本翻译成中文：\n" + numbered));
    } else {
        prompt.extra_log.push_back(glossary);
        prompt.messages.push_back(chat_message(
            "user", "根据以下术语表（可以为空）：\n" + glossary +
                        "\n将下面的日文文本根据对应关系和备注翻译成中文：\n" + numbered));
    }
    return prompt;
}

} // namespace lirane
