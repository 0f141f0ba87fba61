/*
 * Runs whole model answers through extraction and checking as one chain. ResponseExtractor takes
 * the lines out of an answer with the chunk at hand, and check_response_content then judges the
 * raw answer together with the extracted lines, returning a pass flag and a message. The table
 * links each answer shape to the exact message it must give.
 */
#include "ModuleFolders/ResponseChecker/ResponseChecker.h"
#include "ModuleFolders/ResponseExtractor/ResponseExtractor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace lirane;

namespace {

// A Japanese chunk as sent: a single line, a two-line item and another single line.
const Json CHUNK = {{"0", "こんにちは"}, {"1", "今日は\nいい天気"}, {"2", "さようなら"}};

// Sub-lines count down, 2.2 before 2.1; several cases below are this answer with one thing
// changed.
const std::string CORRECT = "1.你好\n2.[\n\"2.2.,今天\",\n\"2.1.,天气很好\"\n]\n3.再见";

std::string in_textarea(const std::string& lines) {
    return "<textarea>\n" + lines + "\n</textarea>";
}

// message is compared in full, and the success text doubles as the expected pass flag.
struct Judgement {
    const char* what;
    std::string answer;
    std::string message;
};

} // namespace

// Whole answers in the shapes models really give, through extraction and every check (the
// strict reply-format check included).
TEST(AnswerJudgement, MalformedAnswersFailWhereTheyGoWrong) {
    const Json config = {{"response_check_switch",
                          {{"return_to_original_text_check", true},
                           {"residual_original_text_check", true},
                           {"newline_character_count_check", true},
                           {"reply_format_check", true}}}};
    // The kind of line error matters: a short answer cannot be matched up, a fourth line makes the
    // counts differ, and 3 turned into 4 is reported as shifted lines. Of two textareas the last
    // decides, whether it is the good one or not. Without a textarea the outcome depends on the
    // text: the refusal is reported with its full wording, whereas the answer with a slash gets as
    // far as the line count.
    const std::vector<Judgement> cases = {
        {"correct answer", in_textarea(CORRECT), "检查无误"},
        {"text outside the textarea",
         "好的，以下是译文：\n" + in_textarea(CORRECT) + "\n希望有帮助！", "检查无误"},
        {"thinking text before the answer",
         "<think>先看第二行，它有两行。</think>\n" + in_textarea("我来翻译：\n" + CORRECT),
         "检查无误"},
        {"two textareas, the last one counts",
         in_textarea("1.你好\n2.今天天气很好\n3.再见") + "\n更正：\n" + in_textarea(CORRECT),
         "检查无误"},
        {"two textareas, the last one is wrong",
         in_textarea(CORRECT) + "\n" + in_textarea("1.你好\n3.再见"),
         "【行数错误】 - 行数无法对应"},
        {"a missing line", in_textarea("1.你好\n2.[\n\"2.2.,今天\",\n\"2.1.,天气很好\"\n]"),
         "【行数错误】 - 行数无法对应"},
        {"an extra line", in_textarea(CORRECT + "\n4.谢谢"), "【行数错误】 - 行数不一致"},
        {"renumbered lines",
         in_textarea("1.你好\n2.[\n\"2.2.,今天\",\n\"2.1.,天气很好\"\n]\n4.再见"),
         "【行数错误】 - 出现错行串行"},
        {"a multi-line item collapsed", in_textarea("1.你好\n2.今天天气很好\n3.再见"),
         "【行数错误】 - 行数无法对应"},
        {"sub-lines numbered upwards",
         in_textarea("1.你好\n2.[\n\"2.1.,今天\",\n\"2.2.,天气很好\"\n]\n3.再见"),
         "【格式错误】 - 回复格式与原文格式不匹配（单行/多行）"},
        {"a line left untranslated",
         in_textarea("1.你好\n2.[\n\"2.2.,今天\",\n\"2.1.,天气很好\"\n]\n3.さようなら"),
         "【翻译残留】 - 译文中残留部分原文"},
        {"a refusal", "抱歉，我无法翻译这段内容。",
         "模型已拒绝翻译或格式错误，回复内容：\n抱歉，我无法翻译这段内容。"},
        {"no textarea but a slash", "1.你好/2.今天", "【行数错误】 - 行数不一致"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Json extracted = ResponseExtractor::text_extraction(CHUNK, c.answer);
        // The raw answer goes in beside the extracted lines, because the refusal message quotes
        // it.
        const auto [passed, message] = ResponseChecker::check_response_content(
            ResponseCheckSwitches::from(config), Json::object(), c.answer, extracted, CHUNK,
            "japanese");
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(passed, c.message == "检查无误");
    }
}
