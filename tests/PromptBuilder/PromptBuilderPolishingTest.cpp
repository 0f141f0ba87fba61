/*
 * Covers prompts that ask a model to polish text in two modes. source_text_polish sends only the
 * source texts; translated_text_polish sends the source as context and puts the draft translation
 * inside the textarea. Previous lines, glossary, exclusion list and style enter through the
 * settings, and what they add is also reported in extra_log.
 */
#include "ModuleFolders/PromptBuilder/PromptBuilderPolishing.h"

#include <gtest/gtest.h>

#include <string>

using namespace lirane;

namespace {

// With this numeric id and an empty prompt_content the builder uses its built-in template for the
// mode.
Json settings(const char* mode) {
    return {{"polishing_mode_selection", mode},
            {"polishing_prompt_selection", {{"last_selected_id", 10001}, {"prompt_content", ""}}},
            {"few_shot_and_example_switch", false},
            {"polishing_pre_line_counts", 0}};
}

// Both objects use the same keys, so each draft item has its source item, and the second one
// covers the multi-line form.
const Json SOURCE = {{"0", "Alice は言った"}, {"1", "a\nb"}};
const Json TRANSLATION = {{"0", "爱丽丝说"}, {"1", "甲\n乙"}};

} // namespace

TEST(PromptBuilderPolishing, ModesChooseTemplateAndMessage) {
    const PromptParts source_mode = PromptBuilderPolishing::generate_prompt(
        PromptSettings::from(settings("source_text_polish")), SOURCE, TRANSLATION, {"上一行"});
    EXPECT_EQ(source_mode.system, PromptBuilderPolishing::get_system_default(
                                      PromptSettings::from(settings("source_text_polish"))));
    EXPECT_NE(source_mode.system, PromptBuilderPolishing::get_system_default());
    // The previous line handed in is ignored because polishing_pre_line_counts is 0.
    EXPECT_TRUE(source_mode.extra_log.empty());
    EXPECT_EQ(source_mode.messages,
              Json::array({{{"role", "user"},
                            {"content",
                             "\n ###这是你接下来的润色任务，文本如下\n<textarea>\n"
                             "1.Alice は言った\n2.[\n\"2.2.,a\",\n\"2.1.,b\"\n]\n</textarea>"}}}));

    Json config = settings("translated_text_polish");
    config["few_shot_and_example_switch"] = true;
    // Asks for three lines while one is supplied; the block then holds just that one.
    config["polishing_pre_line_counts"] = 3;
    const PromptParts translated = PromptBuilderPolishing::generate_prompt(
        PromptSettings::from(config), SOURCE, TRANSLATION, {"上一行"});
    EXPECT_EQ(translated.system, PromptBuilderPolishing::get_system_default());
    EXPECT_EQ(
        translated.messages[0]["content"],
        "###上文内容\n上一行\n\n ###原文文本\n\n1.Alice は言った\n2.[\n\"2.2.,a\",\n\"2.1.,b\"\n]\n"
        "###这是你接下来的润色任务，初译文本如下\n<textarea>\n1.爱丽丝说\n2.[\n\"2.2.,甲\",\n"
        "\"2.1.,乙\"\n]\n</textarea>");
    // This closing reply comes with few_shot_and_example_switch; with it off, as above, the user
    // message stands alone.
    EXPECT_EQ(translated.messages[1],
              (Json{{"role", "assistant"},
                    {"content", "我完全理解了你的要求，我将遵循您的指示进行润色任务。"}}));
    EXPECT_EQ(translated.extra_log, std::vector<std::string>{"###上文内容\n上一行"});
}

TEST(PromptBuilderPolishing, SectionsAndCustomPrompt) {
    Json config = settings("translated_text_polish");
    config["polishing_prompt_selection"] = {{"last_selected_id", "my-prompt"},
                                            {"prompt_content", "润色 {target_language}"}};
    config["prompt_dictionary_switch"] = true;
    // 爱丽丝 appears in the draft but not in the source, so its entry must stay out of the glossary.
    config["prompt_dictionary_data"] =
        Json::array({{{"src", "ALICE"}, {"dst", "爱丽丝"}, {"info", ""}},
                     {{"src", "爱丽丝"}, {"dst", "x"}, {"info", ""}}});
    config["exclusion_list_switch"] = true;
    config["exclusion_list_data"] =
        Json::array({{{"markers", "は"}, {"info", "助词"}, {"regex", ""}}});
    config["polishing_style_switch"] = true;
    config["polishing_style_content"] = "简洁";
    const PromptParts prompt = PromptBuilderPolishing::generate_prompt(PromptSettings::from(config),
                                                                       SOURCE, TRANSLATION, {});
    // Terms are matched in the source texts only, ignoring case.
    const std::string glossary = "\n###术语表\n原文|译文|备注\nALICE|爱丽丝| ";
    const std::string ntl = "\n###禁翻表，以下特殊标记符无需翻译\n特殊标记符|备注\nは|助词";
    const std::string style = "\n###润色风格\n简洁\n";
    // A custom prompt is taken literally here, placeholder included. The sections follow without
    // extra separators, since each begins with its own newline.
    EXPECT_EQ(prompt.system, "润色 {target_language}" + glossary + ntl + style);
    EXPECT_EQ(prompt.extra_log, (std::vector<std::string>{glossary, ntl, style}));
}
