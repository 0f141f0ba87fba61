/*
 * Feeds hand-written sources and answers to the response checks and expects the exact verdict text
 * for each defect. Most cases go through message_of, which builds the switches, calls
 * check_response_content and returns its message; others call one check function directly, where
 * true means the answer passed. Sources and answers are Json objects keyed from "0", while the
 * numbers inside the answer text count from 1, so key "0" belongs to "1.". Sub-lines are numbered
 * downwards, the last one being 1.
 */
#include "ModuleFolders/ResponseChecker/ResponseChecker.h"
#include "ModuleFolders/ResponseChecker/ResponseChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace lirane;
using namespace lirane::response_checks;

namespace {

const std::string RAW = "<textarea>...</textarea>";

Json switches(bool return_check, bool residual, bool newline, bool reply_format) {
    return {{"response_check_switch",
             {{"return_to_original_text_check", return_check},
              {"residual_original_text_check", residual},
              {"newline_character_count_check", newline},
              {"reply_format_check", reply_format}}}};
}

const Json ALL_ON = switches(true, true, true, true);

// A default-constructed Json is null, not an empty object, so an omitted placeholders argument is
// turned into an object before the call, meaning that no item has placeholders to keep.
std::string message_of(const Json& config, const Json& source, const Json& answer,
                       const std::string& lang = "english", const Json& placeholders = {}) {
    const auto [passed, message] = ResponseChecker::check_response_content(
        ResponseCheckSwitches::from(config), placeholders.is_null() ? Json::object() : placeholders,
        RAW, answer, source, lang);
    EXPECT_EQ(passed, message == "检查无误");
    return message;
}

} // namespace

TEST(ResponseChecker, StructuralChecksAlwaysRun) {
    const Json off = switches(false, false, false, false);
    const Json two = {{"0", "a"}, {"1", "b"}};
    EXPECT_EQ(message_of(off, two, {{"0", "1.A"}, {"1", "2.B"}}), "检查无误");
    EXPECT_EQ(message_of(off, two, {{"0", "1.A"}}), "【行数错误】 - 行数不一致");
    EXPECT_EQ(message_of(off, two, {{"0", "1.A"}, {"1", "2.B"}, {"2", "3.C"}}),
              "【行数错误】 - 行数不一致");
    // Two items on both sides, but key "1" is missing and "2" is there instead; matching sizes do
    // not get past the count rule.
    EXPECT_EQ(message_of(off, two, {{"0", "1.A"}, {"2", "2.B"}}), "【行数错误】 - 行数不一致");
    EXPECT_EQ(message_of(off, two, {{"0", "1.A"}, {"1", ""}}), "【行数错误】 - 行数无法对应");
    // The keys are right and the numbers in the texts are swapped, so order is judged by the
    // leading number.
    EXPECT_EQ(message_of(off, two, {{"0", "2.A"}, {"1", "1.B"}}), "【行数错误】 - 出现错行串行");
    // One-item chunks skip the order and line-feed rules.
    EXPECT_EQ(message_of(switches(true, true, true, false), {{"0", "a\nb"}}, {{"0", "你好"}}),
              "检查无误");

    // Nothing was extracted, yet the verdict is refusal and not a line-count mismatch of 0 against
    // 2, so this rule comes before the count. The message ends with the raw reply.
    const auto [passed, message] = ResponseChecker::check_response_content(
        ResponseCheckSwitches::from(ALL_ON), Json::object(), "抱歉，我无法翻译。", Json::object(),
        two, "english");
    EXPECT_FALSE(passed);
    EXPECT_EQ(message, "模型已拒绝翻译或格式错误，回复内容：\n抱歉，我无法翻译。");
}

TEST(ResponseChecker, LineFeedsPerItem) {
    const Json source = {{"0", "a\nb"}, {"1", "c"}};
    const Json collapsed = {{"0", "1.2.,AB"}, {"1", "2.C"}};
    // The source item has one line feed and the answer none. The sub-number 2 in "1.2.," does not
    // make up for the lost line.
    EXPECT_EQ(message_of(ALL_ON, source, collapsed), "【换行符数】 - 译文换行符数量不一致");
    EXPECT_EQ(message_of(switches(true, true, false, false), source, collapsed), "检查无误");
    // An empty sub-line only where the source line is blank.
    EXPECT_EQ(message_of(ALL_ON, {{"0", "a\n\nb"}, {"1", "c"}},
                         {{"0", "1.3.,A\n1.2.,\n1.1.,B"}, {"1", "2.C"}}),
              "检查无误");
    EXPECT_EQ(message_of(ALL_ON, source, {{"0", "1.2.,A\n1.1., "}, {"1", "2.C"}}),
              "【换行符数】 - 译文换行符数量不一致");
    // A line break written as backslash-n in the source equals a real one in the answer.
    EXPECT_EQ(message_of(ALL_ON, {{"0", R"(a\nb)"}, {"1", "c"}}, {{"0", "1.A\nB"}, {"1", "2.C"}}),
              "检查无误");
}

TEST(ResponseChecker, ReturnToOriginalNeedsThreeItemsAndHighSimilarity) {
    // Twelve distinct letters per source: the numbering adds two characters, 12/14 >= 0.85.
    const Json twelve = {{"0", "abcdefghijkl"}, {"1", "bcdefghijklm"}, {"2", "cdefghijklmn"}};
    // One letter fewer gives 11 shared characters of 13, about 0.846, which falls just short of
    // 0.85, so even a full echo passes.
    const Json eleven = {{"0", "abcdefghijk"}, {"1", "bcdefghijkl"}, {"2", "cdefghijklm"}};
    auto echoed = [](const Json& source) {
        Json answer = Json::object();
        int n = 0;
        for (const auto& [key, text] : source.items()) {
            answer[key] = std::to_string(++n) + "." + text.get<std::string>();
        }
        return answer;
    };
    EXPECT_EQ(message_of(ALL_ON, twelve, echoed(twelve)), "【返回原文】 - 译文与原文完全相同");
    EXPECT_EQ(message_of(ALL_ON, eleven, echoed(eleven)), "检查无误");
    // A character counts once however often it appears: 11 of 13, as for `eleven`.
    const Json eleven_twice = {{"0", "aabbccddeeffgghhiijjkk"},
                               {"1", "bbccddeeffgghhiijjkkll"},
                               {"2", "ccddeeffgghhiijjkkllmm"}};
    EXPECT_EQ(message_of(ALL_ON, eleven_twice, echoed(eleven_twice)), "检查无误");
    const Json two = {{"0", "abcdefghijkl"}, {"1", "bcdefghijklm"}};
    EXPECT_EQ(message_of(ALL_ON, two, echoed(two)), "检查无误");
    EXPECT_EQ(message_of(switches(false, true, true, false), twelve, echoed(twelve)), "检查无误");
    // Each answer is compared with its own source, whatever order the answer lists them in.
    Json reversed = Json::object();
    const Json twelve_echoed = echoed(twelve);
    for (const char* key : {"2", "1", "0"}) {
        reversed[key] = twelve_echoed[key];
    }
    // False reports an echo. Paired by position, source "0" would meet the text of "2" and share
    // 10 characters of 16, so this result needs pairing by key.
    EXPECT_FALSE(check_dicts_equal(twelve, reversed));
    EXPECT_TRUE(check_dicts_equal(eleven, reversed));
    // All-ideograph sources are not counted.
    const Json han = {{"0", "你好世界"}, {"1", "今天天气"}, {"2", "很好很好"}};
    EXPECT_TRUE(check_dicts_equal(han, echoed(han)));
}

TEST(ResponseChecker, ResidueOfTheSourceLanguage) {
    struct Case {
        const char* what;
        std::string lang;
        Json source;
        Json answer;
        bool passes;
    };
    // Residue means characters of the source language that occur in both source and answer: こ is
    // in こんにちは and fails, ア is not and passes. The first row is reused below by index, so it has
    // to stay first.
    const std::vector<Case> cases = {
        {"kana left in the answer",
         "japanese",
         {{"0", "こんにちは"}, {"1", "x"}},
         {{"0", "1.你好こ"}, {"1", "2.x"}},
         false},
        {"long-vowel mark is punctuation",
         "ja",
         {{"0", "こんにちは"}, {"1", "x"}},
         {{"0", "1.你好ー"}, {"1", "2.x"}},
         true},
        {"kana the source does not have",
         "japanese",
         {{"0", "こんにちは"}, {"1", "x"}},
         {{"0", "1.你好ア"}, {"1", "2.x"}},
         true},
        {"ruby codes are skipped",
         "japanese",
         {{"0", R"(\r[助平,すけべい]だ)"}, {"1", "x"}},
         {{"0", R"(1.\r[助平,すけべい]是)"}, {"1", "2.x"}},
         true},
        {"hangul",
         "ko",
         {{"0", "안녕하세요"}, {"1", "x"}},
         {{"0", "1.Hi 안녕"}, {"1", "2.x"}},
         false},
        {"one-item chunks are not checked",
         "japanese",
         {{"0", "こんにちは"}},
         {{"0", "1.こんにちは"}},
         true},
        {"other source languages are not checked",
         "english",
         {{"0", "hello"}, {"1", "x"}},
         {{"0", "1.hello"}, {"1", "2.x"}},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(detecting_remaining_original_text(c.source, c.answer, c.lang), c.passes);
    }
    EXPECT_EQ(message_of(ALL_ON, cases[0].source, cases[0].answer, "japanese"),
              "【翻译残留】 - 译文中残留部分原文");
    // The hiragana の is stripped along with the brackets, the middle dot and the exclamation mark.
    EXPECT_EQ(remove_punctuation("（テスト）・の！"), "テスト");
}

TEST(ResponseChecker, ReplyFormatAcceptsTheExtractedMultiLineForm) {
    const Json source = {{"0", "a"}, {"1", "b\nc\nd"}};
    const Json correct = {{"0", "1.A"}, {"1", "2.3.,B\n2.2.,C\n2.1.,D"}};
    EXPECT_EQ(message_of(ALL_ON, source, correct), "检查无误");
    const std::vector<Json> wrong = {
        {{"0", "1.A"}, {"1", "2.1.,B\n2.2.,C\n2.3.,D"}}, // sub-numbers upwards
        {{"0", "1.A"}, {"1", "2.3.,B\n2.2.,C\n3.1.,D"}}, // wrong item number
        {{"0", "1.A"}, {"1", "2.4.,B\n2.3.,C\n2.2.,D"}}, // one sub-line too many numbered
        {{"0", "A"}, {"1", "2.3.,B\n2.2.,C\n2.1.,D"}},   // single line without its number
    };
    for (const Json& answer : wrong) {
        SCOPED_TRACE(answer.dump());
        // Called directly, so the false comes from the numbering rule itself and not from another
        // check.
        EXPECT_FALSE(check_reply_format(source, answer));
    }
    EXPECT_EQ(message_of(ALL_ON, {{"0", "a"}, {"1", "b"}}, {{"0", "1.A"}, {"1", "2.B"}}),
              "检查无误");
}

TEST(ResponseChecker, PlaceholdersMustSurvive) {
    const Json source = {{"0", "a[P1]b"}, {"1", "c"}};
    // Lists per item key the placeholders its answer must contain; item "1" has none. The inner
    // braces matter: with one pair fewer, the record would become a list of two strings instead of
    // an object.
    const Json placeholders = {{"0", Json::array({{{"placeholder", "[P1]"}}})},
                               {"1", Json::array()}};
    EXPECT_EQ(message_of(ALL_ON, source, {{"0", "1.你好"}, {"1", "2.C"}}, "english", placeholders),
              "【自动处理】 - 未正确保留全部的占位符");
    EXPECT_EQ(
        message_of(ALL_ON, source, {{"0", "1.你[P1]好"}, {"1", "2.C"}}, "english", placeholders),
        "检查无误");
}

// Item "1" comes back in unchanged Japanese without a complaint, and the call takes no source
// language to judge residue by. The line-feed message is worded differently from the one for
// translations.
TEST(ResponseChecker, PolishingRunsOnlyTheStructuralChecks) {
    const Json source = {{"0", "a\nb"}, {"1", "こんにちは"}};
    EXPECT_EQ(ResponseChecker::check_polish_response_content(
                  ResponseCheckSwitches::from(ALL_ON), RAW, {{"0", "1.AB"}, {"1", "2.こんにちは"}},
                  source)
                  .second,
              "【换行符数】 - 换行符数量不一致");
    EXPECT_EQ(ResponseChecker::check_polish_response_content(
                  ResponseCheckSwitches::from(ALL_ON), RAW,
                  {{"0", "1.2.,A\n1.1.,B"}, {"1", "2.こんにちは"}}, source),
              (ResponseChecker::Result{true, "检查无误"}));
}
