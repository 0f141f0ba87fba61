/*
 * Assembles the chat request for polishing, either of the source text itself or of a first
 * translation shown beside its source. generate_prompt starts from a built-in or user prompt,
 * appends the glossary, marker and style blocks, then builds a single user message whose layout
 * depends on `source_polish`. Line numbering is shared with PromptBuilder, so both tasks present
 * text in the same format. The headings and fixed sentences here are Chinese regardless of the
 * target language.
 */
#include "ModuleFolders/PromptBuilder/PromptBuilderPolishing.h"

#include "ModuleFolders/PromptBuilder/PromptBlocks.h"
#include "ModuleFolders/PromptBuilder/PromptBuilder.h"
#include "ModuleFolders/PromptBuilder/PromptBuilderEnum.h"
#include "ModuleFolders/PromptBuilder/PromptTemplates.h"
#include "ModuleFolders/TextProcessor/ReplacementRules.h"

namespace lirane {

namespace {

std::string joined_lines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += (i > 0 ? "\n" : "") + lines[i];
    }
    return text;
}

} // namespace

// The template follows the same `source_polish` flag as the layout of the user message, so the
// instructions and the text they describe have to change together.
std::string PromptBuilderPolishing::get_system_default(const PromptSettings& settings) {
    return load_prompt_template(settings.source_polish
                                    ? "./Resource/Prompt/Polishing/common_system_zh_s.txt"
                                    : "./Resource/Prompt/Polishing/common_system_zh_t.txt");
}

std::string PromptBuilderPolishing::build_system(const PromptSettings& settings) {
    return get_system_default(settings);
}

// Passing true fixes the Chinese heading, in keeping with the Chinese templates; `chinese_target`
// is not consulted. build_ntl_prompt does the same.
std::string PromptBuilderPolishing::build_glossary_prompt(const PromptSettings& settings,
                                                          const Json& texts) {
    return glossary_block(settings.glossary_entries, texts, true);
}

std::string PromptBuilderPolishing::build_ntl_prompt(const PromptSettings& settings,
                                                     const Json& texts) {
    return non_translation_block(settings.exclusion_entries, texts, true);
}

std::string PromptBuilderPolishing::build_writing_style(const PromptSettings& settings) {
    return "\n###润色风格\n" + settings.polishing_style_text + "\n";
}

// Unlike the translation builder's version, the context is not enclosed in <previous> tags.
std::string PromptBuilderPolishing::build_pre_text(const PromptSettings&,
                                                   const std::vector<std::string>& lines) {
    return "###上文内容\n" + joined_lines(lines) + "\n";
}

std::string PromptBuilderPolishing::build_source_prefix(const PromptSettings&) {
    return " ###这是你接下来的润色任务，文本如下\n";
}

std::pair<std::string, std::string>
PromptBuilderPolishing::build_translated_prefix(const PromptSettings&) {
    return {" ###原文文本\n", "###这是你接下来的润色任务，初译文本如下\n"};
}

PromptParts PromptBuilderPolishing::generate_prompt(
    const PromptSettings& settings, const Json& source_text_dict, const Json& translation_text_dict,
    const std::vector<std::string>& previous_text_list) {
    PromptParts prompt;
    // Both prompts are used as they are: no language placeholders are replaced on this path.
    prompt.system =
        settings.polish_built_in ? build_system(settings) : settings.polish_custom_prompt;
    auto add_block = [&](bool on, const std::string& block) {
        // The block arrives already built, so the switch decides whether it is used, not whether
        // it is computed.
        if (on && !block.empty()) {
            prompt.system += block;
            prompt.extra_log.push_back(block);
        }
    };
    // Terms and markers are looked up in the source texts in both modes.
    add_block(settings.glossary, build_glossary_prompt(settings, source_text_dict));
    add_block(settings.exclusion_list, build_ntl_prompt(settings, source_text_dict));
    add_block(settings.polishing_style, build_writing_style(settings));

    std::string context;
    // Any value other than 0 enables the context; the list is used in full and not cut to that
    // number here.
    if (settings.polishing_previous_lines != 0 && !previous_text_list.empty()) {
        context = build_pre_text(settings, previous_text_list);
        prompt.extra_log.push_back("###上文内容\n" + joined_lines(previous_text_list));
    }
    const std::string numbered_source =
        PromptBuilder::build_source_text(settings, source_text_dict);
    std::string user;
    if (settings.source_polish) {
        user = context + "\n" + build_source_prefix(settings) + "<textarea>\n" + numbered_source +
               "\n</textarea>";
    } else {
        const auto [source_prefix, translation_prefix] = build_translated_prefix(settings);
        user = context + "\n" + source_prefix + "\n" + numbered_source + "\n" + translation_prefix +
               "<textarea>\n" + PromptBuilder::build_source_text(settings, translation_text_dict) +
               "\n</textarea>";
    }
    prompt.messages.push_back(chat_message("user", user));
    // Here `few_shot` adds no example pair, just a closing assistant turn that accepts the task,
    // and it does so for built-in and user prompts alike.
    if (settings.few_shot) {
        prompt.messages.push_back(
            chat_message("assistant", "我完全理解了你的要求，我将遵循您的指示进行润色任务。"));
    }
    return prompt;
}

} // namespace lirane
