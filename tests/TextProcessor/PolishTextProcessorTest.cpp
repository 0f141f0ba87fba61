/*
 * Checks that PolishTextProcessor leaves its replacement rules unused without their switches,
 * protects a leading list number and turns it back, and copes with a rule that doesn't compile.
 */
#include "ModuleFolders/TextProcessor/PolishTextProcessor.h"

#include "ConsoleCapture.h"

#include <gtest/gtest.h>

using namespace lirane;

TEST(PolishTextProcessor, OnlyListNumbersChangeWithTheSwitchesOff) {
    // Neither switch is set, so the rule a → b must not fire.
    const Json config = {
        {"pre_translation_data", Json::array({{{"src", "a"}, {"dst", "b"}, {"regex", ""}}})}};
    const PolishTextProcessor processor(config);
    // The number at the start of the text is wrapped; "2." on the second line stays.
    const Json sent = processor.replace_all({{"0", "10. a\n2. a"}, {"1", "a"}});
    EXPECT_EQ(sent, (Json{{"0", "【10】 a\n2. a"}, {"1", "a"}}));
    // Restoring needs no record of what was sent: "【7】x" becomes "7.x" although key "1" held no
    // number.
    EXPECT_EQ(processor.restore_all({{"0", "【10】 b"}, {"1", "【7】x"}}),
              (Json{{"0", "10. b"}, {"1", "7.x"}}));
}

TEST(PolishTextProcessor, ABrokenExpressionFallsBackToPlainText) {
    // The broken rule still works through its plain src, "(x", whereas TextProcessor drops such a
    // rule.
    const Json config = {
        {"pre_translation_switch", true},
        {"post_translation_switch", true},
        {"pre_translation_data", Json::array({{{"src", "(x"}, {"dst", "y"}, {"regex", "(x"}}})},
        {"post_translation_data",
         Json::array({{{"src", ""}, {"dst", R"(\1!)"}, {"regex", R"((\w+)\?)"}}})},
    };
    test::ConsoleCapture console;
    const PolishTextProcessor processor(config);
    EXPECT_NE(console.text().find("警告：编译正则表达式 '(x' 时出错"), std::string::npos);
    EXPECT_EQ(processor.replace_all({{"0", "a(x"}})["0"], "ay");
    EXPECT_EQ(processor.restore_all({{"0", "why?"}})["0"], "why!");
}
