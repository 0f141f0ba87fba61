/*
 * Pins the prompts built by two builders that place the glossary differently. PromptBuilderLocal
 * appends it to the system prompt, while PromptBuilderSakura keeps a fixed system prompt and
 * writes the terms into the user message. The same two-entry term table feeds both, which brings
 * out their different handling of letter case.
 */
#include "ModuleFolders/PromptBuilder/PromptBuilderLocal.h"
#include "ModuleFolders/PromptBuilder/PromptBuilderSakura.h"

#include <gtest/gtest.h>

#include <string>

using namespace lirane;

namespace {

Json settings(const char* target, bool glossary) {
    return {{"target_language", target},
            {"prompt_dictionary_switch", glossary},
            {"prompt_dictionary_data",
             Json::array({{{"src", "アリス"}, {"dst", "爱丽丝"}, {"info", "女性"}},
                          {{"src", "Alice"}, {"dst", "爱丽丝"}, {"info", ""}}})}};
}

} // namespace

TEST(PromptBuilderLocal, TemplateGlossaryAndTextarea) {
    const Json chunk = {{"0", "ALICE です"}};
    const PromptParts plain = PromptBuilderLocal::generate_prompt_LocalLLM(
        PromptSettings::from(settings("english", false)), chunk, {"x"}, "ja");
    // With the glossary switched off the system prompt is the bare template, its language
    // placeholders filled in.
    EXPECT_EQ(plain.system, PromptBuilderLocal::build_system(
                                PromptSettings::from(settings("english", false)), "ja"));
    EXPECT_EQ(plain.system.find("{target_language}"), std::string::npos);
    EXPECT_NE(plain.system.find("Japanese text into English"), std::string::npos);
    EXPECT_TRUE(plain.extra_log.empty());
    // The "x" passed as third argument leaves no trace in the message.
    EXPECT_EQ(
        plain.messages,
        Json::array({{{"role", "user"},
                      {"content", " ###This is your next translation task, the original "
                                  "text is as follows\n<textarea>\n1.ALICE です\n</textarea>"}}}));

    // Case-insensitive terms on the local platform.
    const PromptParts with_glossary = PromptBuilderLocal::generate_prompt_LocalLLM(
        PromptSettings::from(settings("chinese_simplified", true)), chunk, {}, "ja");
    // ALICE in the chunk selects the Alice entry, printed as the table spells it; アリス does not
    // occur and is left out. An empty info shows as one space.
    const std::string block = "\n###术语表\n原文|译文|备注\nAlice|爱丽丝| ";
    // The block opens with a newline of its own, so the joining one leaves a blank line before the
    // heading.
    EXPECT_EQ(with_glossary.system,
              PromptBuilderLocal::build_system(
                  PromptSettings::from(settings("chinese_simplified", true)), "ja") +
                  "\n" + block);
    EXPECT_EQ(with_glossary.extra_log, std::vector<std::string>{block});
}

TEST(PromptBuilderSakura, FixedPromptAndInstruction) {
    EXPECT_EQ(
        PromptBuilderSakura::build_system(PromptSettings::from(settings("english", false)), "ja"),
        "你是一个轻小说翻译模型，可以流畅通顺地以日本轻小说的风格将日文翻译成简体中文，"
        "并联系上下文正确使用人称代词，不擅自添加原文中没有的代词。");
    const Json chunk = {{"0", "アリスとALICE"}, {"1", "a\nb"}};
    // Case-sensitive terms; the instruction asks for Chinese whatever the target.
    const PromptParts prompt = PromptBuilderSakura::generate_prompt_sakura(
        PromptSettings::from(settings("english", true)), chunk, {}, "ja");
    EXPECT_EQ(prompt.messages.size(), 1u);
    // Only アリス is listed, as ALICE differs in case from the table's Alice.
    EXPECT_EQ(prompt.messages[0]["content"], "根据以下术语表（可以为空）：\nアリス->爱丽丝 #女性\n"
                                             "将下面的日文文本根据对应关系和备注翻译成中文：\n"
                                             "1.アリスとALICE\n2.[\n\"2.2.,a\",\n\"2.1.,b\"\n]");
    EXPECT_EQ(prompt.extra_log, std::vector<std::string>{"アリス->爱丽丝 #女性"});

    const PromptParts plain = PromptBuilderSakura::generate_prompt_sakura(
        PromptSettings::from(settings("english", true)), {{"0", "ALICE"}}, {}, "ja");
    // No term matches, so both the term list and the words referring to it disappear although the
    // switch is on.
    EXPECT_EQ(plain.messages[0]["content"], "将下面的日文文本翻译成中文：\n1.ALICE");
    EXPECT_TRUE(plain.extra_log.empty());
}
