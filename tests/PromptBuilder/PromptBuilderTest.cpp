/*
 * Pins the translation prompt: the system text, the chat messages and the log of added parts.
 * generate_prompt combines a system prompt, chosen by id or taken from the settings, with messages
 * that hold an optional sample exchange, previous lines and the numbered source text. Blocks from
 * the settings tables are appended to the system prompt; glossary, marker and character entries
 * depend on what the chunk contains. The last tests look at the template files themselves, whose
 * wording has to agree with the numbering that build_source_text produces.
 */
#include "ModuleFolders/PromptBuilder/PromptBuilder.h"

#include "ModuleFolders/PromptBuilder/PromptTemplates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace lirane;

namespace {

// Few-shot is on and previous lines are off, so a test that needs previous text must raise
// pre_line_counts itself.
Json settings(int prompt_id, const char* target = "english") {
    return {
        {"target_language", target},
        {"translation_prompt_selection", {{"last_selected_id", prompt_id}, {"prompt_content", ""}}},
        {"few_shot_and_example_switch", true},
        {"pre_line_counts", 0}};
}

// Reduces a prompt to its sequence of speakers; at() throws if a message has no role.
std::vector<std::string> roles(const PromptParts& prompt) {
    std::vector<std::string> found;
    for (const Json& message : prompt.messages) {
        found.push_back(message.at("role"));
    }
    return found;
}

const Json ONE_ITEM = {{"0", "こんにちは"}};

} // namespace

TEST(PromptBuilder, NumbersSingleAndMultiLineItems) {
    const Json chunk = {{"0", "こんにちは"}, {"1", "a\nb"}, {"2", "abc \nabc  \nx y "}};
    // Sub-lines count down to 1, so the first number tells how many lines the item has: three
    // lines give 3.3, 3.2, 3.1. A single trailing space is dropped, as after the first abc, while
    // two are kept, as after the second.
    EXPECT_EQ(PromptBuilder::build_source_text(PromptSettings::from(Json::object()), chunk),
              "1.こんにちは\n"
              "2.[\n\"2.2.,a\",\n\"2.1.,b\"\n]\n"
              "3.[\n\"3.3.,abc\",\n\"3.2.,abc  \",\n\"3.1.,x y\"\n]");
}

TEST(PromptBuilder, MessageShapeFollowsTheSelectedPrompt) {
    struct Case {
        int prompt_id;
        std::vector<std::string> roles;
        // Empty when the final message is not checked.
        std::string last_message;
    };
    // COMMON gets a sample exchange before the task and an opened reply after it; COT gets just
    // the opened reply. THINK and the unknown id 4242 send the task alone, even though the
    // few-shot switch is on.
    const std::vector<Case> cases = {
        {COMMON,
         {"user", "assistant", "user", "assistant"},
         "I have fully understood the translation requirements and principles. I will follow your "
         "instructions to perform the translation. Below is my translation of the original text:"},
        {COT,
         {"user", "assistant"},
         "I have fully understood the steps and principles of translation. I will follow your "
         "instructions to perform the translation and provide in-depth thinking and explanations:"},
        {THINK, {"user"}, ""},
        {4242, {"user"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prompt_id);
        const PromptParts prompt = PromptBuilder::generate_prompt(
            PromptSettings::from(settings(c.prompt_id)), ONE_ITEM, {"前の行"}, "japanese");
        EXPECT_EQ(roles(prompt), c.roles);
        if (!c.last_message.empty()) {
            EXPECT_EQ(prompt.messages.back()["content"], c.last_message);
        }
    }
    const PromptParts common = PromptBuilder::generate_prompt(
        PromptSettings::from(settings(COMMON)), ONE_ITEM, {"前の行"}, "japanese");
    // The only item is one Japanese run, so nothing around it is left to show and the sample falls
    // back to the plain placeholder words.
    EXPECT_EQ(common.messages[0]["content"],
              "###This is your next translation task, the original text is as follows\n"
              "<textarea>\n1.例示テキスト\n</textarea>");
    EXPECT_EQ(common.messages[1]["content"],
              "I have fully understood the translation requirements and principles. I will follow "
              "your instructions to perform the translation. Below is my translation of the "
              "original text:\n<textarea>\n1.Sample Text\n</textarea>");
    // No previous-text block with pre_line_counts 0, even with previous lines at hand.
    EXPECT_EQ(common.messages[2]["content"],
              "\n ###This is your next translation task, the original text is as follows\n"
              "<textarea>\n1.こんにちは\n</textarea>");
    EXPECT_EQ(common.extra_log, (std::vector<std::string>{"原文示例已添加：\n1.例示テキスト",
                                                          "译文示例已添加：\n1.Sample Text"}));
    // An unknown source language yields no sample, which removes the sample exchange but not the
    // closing assistant message.
    EXPECT_EQ(roles(PromptBuilder::generate_prompt(PromptSettings::from(settings(COMMON)), ONE_ITEM,
                                                   {}, "un")),
              (std::vector<std::string>{"user", "assistant"}));
}

TEST(PromptBuilder, PreviousTextAndSystemPrompt) {
    // THINK sends a single message, so messages[0] is the task itself.
    Json config = settings(THINK, "chinese_simplified");
    config["pre_line_counts"] = 2;
    const PromptParts prompt = PromptBuilder::generate_prompt(PromptSettings::from(config),
                                                              ONE_ITEM, {"一行目", "二行目"}, "ja");
    EXPECT_EQ(prompt.messages[0]["content"],
              "###上文内容\n<previous>\n一行目\n二行目\n</previous>\n\n"
              " ###这是你接下来的翻译任务，原文文本如下\n<textarea>\n1.こんにちは\n</textarea>");
    // The log leaves out the previous tags that the message carries.
    EXPECT_EQ(prompt.extra_log, (std::vector<std::string>{"###上文内容\n一行目\n二行目"}));
    // The shipped template with the Chinese display names, trimmed.
    const std::string raw = PromptBuilder::get_system_default(PromptSettings::from(config), THINK);
    EXPECT_NE(raw.find("{source_language}"), std::string::npos);
    EXPECT_EQ(prompt.system, PromptBuilder::build_system(PromptSettings::from(config), "ja"));
    EXPECT_EQ(prompt.system.find("{source_language}"), std::string::npos);
    EXPECT_NE(prompt.system.find("把下面的日语文本翻译成简体中文"), std::string::npos);
    // An unknown id falls back to the COMMON text, and to the wording used for a traditional
    // Chinese target even though the settings here ask for English.
    EXPECT_EQ(PromptBuilder::get_system_default(PromptSettings::from(settings(COMMON)), 999),
              PromptBuilder::get_system_default(
                  PromptSettings::from(settings(COMMON, "chinese_traditional")), COMMON));
    // build_system has no template for 4242 and throws, while generate_prompt accepts the same id,
    // as it takes prompt_content for the system prompt.
    EXPECT_THROW(PromptBuilder::build_system(PromptSettings::from(settings(4242)), "ja"),
                 std::invalid_argument);

    Json custom = settings(4242, "chinese_simplified");
    custom["translation_prompt_selection"]["prompt_content"] =
        " Translate {source_language} to {target_language} ";
    // Placeholders are filled in custom text too, and unlike a shipped template it keeps its outer
    // spaces. The code "un" has a display name of its own.
    EXPECT_EQ(
        PromptBuilder::generate_prompt(PromptSettings::from(custom), ONE_ITEM, {}, "un").system,
        " Translate 未指定的语言 to 简体中文 ");
}

TEST(PromptBuilder, SystemBlocksFromTheTables) {
    Json config = settings(CUSTOM, "chinese_simplified");
    config["prompt_dictionary_switch"] = true;
    // Bob is not in the chunk and drops out. The entry without src matches nothing by itself, yet
    // it is listed once another term has made the block necessary.
    config["prompt_dictionary_data"] = Json::array({
        {{"src", "Alice"}, {"dst", "爱丽丝"}, {"info", ""}},
        {{"src", "Bob"}, {"dst", "鲍勃"}, {"info", "男性"}},
        {{"src", ""}, {"dst", "空"}, {"info", "x"}},
    });
    config["exclusion_list_switch"] = true;
    // The regex expands to the distinct markers it finds, \V[1] and \V[2]; the marker @@ is
    // trimmed before the search; the broken pattern is skipped without an error; and the literal
    // \V[1] is dropped as already listed. Rows follow table order, so @@ comes after \V[2]
    // although the text has it earlier.
    config["exclusion_list_data"] = Json::array({
        {{"markers", ""}, {"info", "变量"}, {"regex", R"(\\V\[\d+\])"}},
        {{"markers", " @@ "}, {"info", ""}, {"regex", ""}},
        {{"markers", ""}, {"info", "坏"}, {"regex", "(broken"}},
        {{"markers", R"(\V[1])"}, {"info", "重复"}, {"regex", ""}},
    });
    config["characterization_switch"] = true;
    // The two Alice entries are not merged: the age 17 of the first is lost when the second takes
    // over. Empty fields print no line.
    config["characterization_data"] = Json::array({
        {{"original_name", "Alice"},
         {"translated_name", "艾丽斯"},
         {"gender", ""},
         {"age", "17"},
         {"personality", ""},
         {"speech_style", ""},
         {"additional_info", ""}},
        {{"original_name", "ALICE"},
         {"translated_name", "大写"},
         {"gender", ""},
         {"age", ""},
         {"personality", ""},
         {"speech_style", ""},
         {"additional_info", ""}},
        {{"original_name", "Alice"},
         {"translated_name", "爱丽丝"},
         {"gender", "女"},
         {"age", ""},
         {"personality", ""},
         {"speech_style", ""},
         {"additional_info", ""}},
    });
    config["world_building_switch"] = true;
    // Empty content still yields the heading and a blank line.
    config["world_building_content"] = "";
    config["translation_example_switch"] = true;
    config["translation_example_data"] =
        Json::array({{{"src", "a"}, {"dst", "甲"}}, {{"src", "b"}, {"dst", "乙"}}});
    config["translation_prompt_selection"]["prompt_content"] = "BASE";

    // Raw strings keep the backslashes, so the markers stand in the text just as the pattern
    // expects. Alice and ALICE both occur, which the case-sensitive character names need.
    const Json chunk = {
        {"0", R"(Hello ALICE \V[1]@@)"}, {"1", R"(alice \V[2] \V[1])"}, {"2", "Alice"}};
    const PromptParts prompt =
        PromptBuilder::generate_prompt(PromptSettings::from(config), chunk, {}, "english");
    const std::string glossary = "\n###术语表\n原文|译文|备注\nAlice|爱丽丝| \n|空|x";
    const std::string ntl = "\n###禁翻表，以下特殊标记符无需翻译\n特殊标记符|备注"
                            R"(
\V[1]|变量
\V[2]|变量
@@|)";
    // Names match case-sensitively; the later "Alice" entry replaces the first in its place.
    const std::string characters =
        "\n###角色介绍\n【Alice】\n- 译名：爱丽丝\n- 性别：女\n\n【ALICE】\n- 译名：大写\n";
    const std::string world = "\n###背景设定\n\n";
    const std::string examples =
        "\n###翻译示例\n  -原文1：a\n  -译文1：甲\n  -原文2：b\n  -译文2：乙";
    // The blocks join without separators in this order, as each starts with a newline.
    EXPECT_EQ(prompt.system, "BASE" + glossary + ntl + characters + world + examples);
    EXPECT_EQ(prompt.extra_log,
              (std::vector<std::string>{glossary, ntl, characters, world, examples}));
    // The next chunk reuses the compiled terms and patterns, the broken one still left out.
    EXPECT_EQ(
        PromptBuilder::generate_prompt(PromptSettings::from(config), chunk, {}, "english").system,
        prompt.system);

    // A lone term-less entry says nothing; English wording for other targets.
    EXPECT_EQ(
        PromptBuilder::build_glossary_prompt(PromptSettings::from(config), {{"0", "nothing"}}), "");
    config["target_language"] = "english";
    EXPECT_EQ(PromptBuilder::build_translation_example(PromptSettings::from(config)),
              "\n###Translation Example\n  -Original 1: a\n  -Translation 1: 甲\n  -Original 2: "
              "b\n  -Translation 2: 乙");
    // Only ALICE is in this chunk, so the Alice entry is absent; the colon stays full-width in the
    // English wording.
    EXPECT_EQ(PromptBuilder::build_characterization(PromptSettings::from(config), {{"0", "ALICE"}}),
              "\n###Character Introduction\n【ALICE】\n- Translated_name：大写\n");
}

TEST(PromptBuilder, AMissingTemplateIsAnErrorNamingTheFile) {
    try {
        // An exception of another type would escape the handler and fail the test as well, so
        // callers can rely on std::runtime_error.
        load_prompt_template("./Resource/Prompt/Translate/missing_system_zh.txt");
        FAIL() << "no error";
    } catch (const std::runtime_error& failure) {
        EXPECT_NE(std::string(failure.what()).find("missing_system_zh.txt"), std::string::npos);
    }
}

TEST(PromptBuilder, ShippedTemplatesAskForTheNumberedTextarea) {
    for (const char* target : {"english", "chinese_simplified"}) {
        for (const int id : {COMMON, COT, THINK}) {
            SCOPED_TRACE(std::string(target) + " " + std::to_string(id));
            const std::string text =
                PromptBuilder::get_system_default(PromptSettings::from(settings(id, target)), id);
            // These checks tie the templates to the chunk format: numbered items inside the
            // textarea and sub-lines counting down from 2.2. get_system_default returns the raw
            // text, so the language placeholder must still be there.
            EXPECT_NE(text.find("<textarea>\n1."), std::string::npos);
            EXPECT_NE(text.find("\"2.2.,"), std::string::npos);
            EXPECT_NE(text.find("{target_language}"), std::string::npos);
        }
    }
}
