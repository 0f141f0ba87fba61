/*
 * Splits a model's reply into numbered texts keyed like the chunk and, in a second step, strips
 * the numbering again. The source chunk guides the split: the number of lines in an item decides
 * how much of the reply goes to its key. A reply that does not fit gives shifted, surplus or empty
 * entries rather than an error, which leaves the verdict to the caller.
 */
#include "ModuleFolders/ResponseExtractor/ResponseExtractor.h"

#include "ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace lirane;

namespace {

struct ExtractionCase {
    const char* what;
    Json chunk;
    std::string answer;
    Json extracted;
};

// Item "1" has two lines, so its answer is expected as a quoted list block with sub-numbers 2.2.
// and 2.1.
const Json TWO_ITEMS = {{"0", "a"}, {"1", "b\nc"}};
const Json ONE_LINE_PAIR = {{"0", "a"}, {"1", "b"}};

} // namespace

TEST(ResponseExtractor, LinesUpTheAnswerWithTheChunk) {
    // In the unquoted block item "1" takes as many lines as its source has, "2.[" and "2.2.,B",
    // and the rest slides to key "2". In "2.2.,Version 2.2" the text loses its ending because it
    // repeats the sub-number.
    const std::vector<ExtractionCase> cases = {
        {"single line and list block",
         TWO_ITEMS,
         "<textarea>\n1.A\n2.[\n\"2.2.,B\",\n\"2.1.,C\"\n]\n</textarea>",
         {{"0", "1.A"}, {"1", "2.2.,B\n2.1.,C"}}},
        {"curly quotes and full-width commas",
         TWO_ITEMS,
         "<textarea>\n1.A\n2.[\n“2.2.，B”，\n“2.1.，C”\n]\n</textarea>",
         {{"0", "1.A"}, {"1", "2.2.,B\n2.1.,C"}}},
        {"only the last textarea counts",
         ONE_LINE_PAIR,
         "<textarea>\n1.x\n2.y\n</textarea> wait <textarea class=\"final\">\n1.A\n2.B\n</textarea>",
         {{"0", "1.A"}, {"1", "2.B"}}},
        {"chatty line before the numbers is dropped",
         ONE_LINE_PAIR,
         "<textarea>\n好的：\n1.A\n2.B\n</textarea>",
         {{"0", "1.A"}, {"1", "2.B"}}},
        {"chatty line of a one-item chunk is kept",
         {{"0", "a"}},
         "<textarea>\n好的：\n1.A\n</textarea>",
         {{"0", "好的："}, {"1", "1.A"}}},
        {"a sub-line loses its repeated sub-number",
         TWO_ITEMS,
         "<textarea>\n1.A\n2.[\n\"2.2.,Version 2.2\",\n\"2.1.,C\"\n]\n</textarea>",
         {{"0", "1.A"}, {"1", "2.2.,Version \n2.1.,C"}}},
        {"an unquoted list block shifts the lines",
         TWO_ITEMS,
         "<textarea>\n1.A\n2.[\n2.2.,B\n2.1.,C\n]\n</textarea>",
         {{"0", "1.A"}, {"1", "2.[\n2.2.,B"}, {"2", "2.1.,C\n]"}}},
        {"surplus lines go under the next key",
         ONE_LINE_PAIR,
         "<textarea>\n1.A\n2.B\n3.C\n</textarea>",
         {{"0", "1.A"}, {"1", "2.B"}, {"2", "3.C"}}},
        {"missing lines are empty",
         ONE_LINE_PAIR,
         "<textarea>\n1.A\n</textarea>",
         {{"0", "1.A"}, {"1", ""}}},
        {"no textarea", ONE_LINE_PAIR, "1.A\n2.B", Json::object()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ResponseExtractor::text_extraction(c.chunk, c.answer), c.extracted);
    }
}

TEST(ResponseExtractor, ReportsWhatItCannotRead) {
    test::ConsoleCapture console;
    const Json broken_sub_line = ResponseExtractor::text_extraction(
        TWO_ITEMS, "<textarea>\n1.A\n2.[\n\"2.2.,B\",\n\"2.1.,C\nD\"\n]\n</textarea>");
    EXPECT_EQ(broken_sub_line, (Json{{"0", "1.A"}, {"1", "2.2.,B"}}));
    EXPECT_NE(console.text().find("多行文本 未找到匹配段落：\"2.1.,C"), std::string::npos);

    console.clear();
    // Keys that are not numbers make extraction give up with an empty object and a warning.
    const Json not_numbered_keys = ResponseExtractor::text_extraction(
        {{"first", "a"}, {"second", "b"}}, "<textarea>\n1.A\n2.B\n</textarea>");
    EXPECT_EQ(not_numbered_keys, Json::object());
    EXPECT_NE(console.text().find("Warning: 回复内容无法正常提取，请反馈\n错误信息: "),
              std::string::npos);
}

TEST(ResponseExtractor, RemovesNumberingLineByLine) {
    // Stacked numbers, a bracket before the number and a closing quote with "]" are stripped too;
    // the non-string 7 passes through unchanged.
    const Json numbered = {{"0", "1. 2. Text"},  {"1", "「1. 見出し"}, {"2", "2.2.,B\n2.1.,C"},
                           {"3", "3.、 Three"},  {"4", "4.x\"\n]"},    {"5", 7},
                           {"6", "10.1.2.,deep"}};
    const Json plain = ResponseExtractor::remove_numbered_prefix(numbered);
    EXPECT_EQ(plain, (Json{{"0", "Text"},
                           {"1", "見出し"},
                           {"2", "B\nC"},
                           {"3", "Three"},
                           {"4", "x"},
                           {"5", 7},
                           {"6", "deep"}}));
}
