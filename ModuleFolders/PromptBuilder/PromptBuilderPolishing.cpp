#include "ModuleFolders/PromptBuilder/PromptBuilderPolishing.h"

#include "Base/ConfigKeys.h"
#include "ModuleFolders/PromptBuilder/PromptBlocks.h"
#include "ModuleFolders/PromptBuilder/PromptBuilder.h"
#include "ModuleFolders/PromptBuilder/PromptBuilderEnum.h"
#include "ModuleFolders/PromptBuilder/PromptTemplates.h"
#include "ModuleFolders/TextProcessor/ReplacementRules.h"

namespace lirane {

namespace {

constexpr const char* SOURCE_TEXT_POLISH = "source_text_polish";

bool source_mode(const Json& config) {
    return !config.is_null() &&
           config_value(config, config_key::POLISHING_MODE_SELECTION) == SOURCE_TEXT_POLISH;
}

std::string joined_lines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += (i > 0 ? "\n" : "") + lines[i];
    }
    return text;
}

} // namespace

std::string PromptBuilderPolishing::get_system_default(const Json& config) {
    return load_prompt_template(source_mode(config)
                                    ? "./Resource/Prompt/Polishing/common_system_zh_s.txt"
                                    : "./Resource/Prompt/Polishing/common_system_zh_t.txt");
}

std::string PromptBuilderPolishing::build_system(const Json& config) {
    return get_system_default(config);
}

std::string PromptBuilderPolishing::build_glossary_prompt(const Json& config, const Json& texts) {
    return glossary_block(config_value(config, config_key::PROMPT_DICTIONARY_DATA), texts, true);
}

std::string PromptBuilderPolishing::build_ntl_prompt(const Json& config, const Json& texts) {
    return non_translation_block(config_value(config, config_key::EXCLUSION_LIST_DATA), texts,
                                 true);
}

std::string PromptBuilderPolishing::build_writing_style(const Json& config) {
    const Json content = config_value(config, config_key::POLISHING_STYLE_CONTENT);
    return "\n###润色风格\n" + (content.is_string() ? content.get<std::string>() : "") + "\n";
}

std::string PromptBuilderPolishing::build_pre_text(const Json&,
                                                   const std::vector<std::string>& lines) {
    return "###上文内容\n" + joined_lines(lines) + "\n";
}

std::string PromptBuilderPolishing::build_source_prefix(const Json&) {
    return " ###这是你接下来的润色任务，文本如下\n";
}

std::pair<std::string, std::string> PromptBuilderPolishing::build_translated_prefix(const Json&) {
    return {" ###原文文本\n", "###这是你接下来的润色任务，初译文本如下\n"};
}

PromptParts
PromptBuilderPolishing::generate_prompt(const Json& config, const Json& source_text_dict,
                                        const Json& translation_text_dict,
                                        const std::vector<std::string>& previous_text_list) {
    using namespace config_key;
    PromptParts prompt;
    const Json selection = config_value(config, POLISHING_PROMPT_SELECTION);
    if (selection.value("last_selected_id", Json()) == POLISH_COMMON) {
        prompt.system = build_system(config);
    } else {
        const Json content = selection.value("prompt_content", Json(""));
        prompt.system = content.is_string() ? content.get<std::string>() : std::string();
    }
    auto add_block = [&](const char* switch_key, const std::string& block) {
        if (config_switch(config, switch_key) && !block.empty()) {
            prompt.system += block;
            prompt.extra_log.push_back(block);
        }
    };
    // Terms and markers are looked up in the source texts in both modes.
    add_block(PROMPT_DICTIONARY_SWITCH, build_glossary_prompt(config, source_text_dict));
    add_block(EXCLUSION_LIST_SWITCH, build_ntl_prompt(config, source_text_dict));
    add_block(POLISHING_STYLE_SWITCH, build_writing_style(config));

    std::string context;
    const Json line_counts = config_value(config, POLISHING_PRE_LINE_COUNTS);
    if (line_counts.is_number() && line_counts.get<double>() != 0 && !previous_text_list.empty()) {
        context = build_pre_text(config, previous_text_list);
        prompt.extra_log.push_back("###上文内容\n" + joined_lines(previous_text_list));
    }
    const std::string numbered_source = PromptBuilder::build_source_text(config, source_text_dict);
    std::string user;
    if (source_mode(config)) {
        user = context + "\n" + build_source_prefix(config) + "<textarea>\n" + numbered_source +
               "\n</textarea>";
    } else {
        const auto [source_prefix, translation_prefix] = build_translated_prefix(config);
        user = context + "\n" + source_prefix + "\n" + numbered_source + "\n" + translation_prefix +
               "<textarea>\n" + PromptBuilder::build_source_text(config, translation_text_dict) +
               "\n</textarea>";
    }
    prompt.messages.push_back(chat_message("user", user));
    if (config_switch(config, FEW_SHOT_AND_EXAMPLE_SWITCH)) {
        prompt.messages.push_back(
            chat_message("assistant", "我完全理解了你的要求，我将遵循您的指示进行润色任务。"));
    }
    return prompt;
}

} // namespace lirane
