/*
 * Runs each shipped code pattern against a sample line it must protect and one it must leave
 * alone, then runs the patterns together. The first test parses the file at
 * TextProcessor::REGEX_FILE, writes one element at a time to a temporary file and builds a
 * processor from that. Sample lines are looked up by the part of the pattern's name before the
 * colon, so a pattern added to the shipped file needs a row with the same key. The second test
 * loads unusable pattern files and expects one report per path, with the user's own markers still
 * working.
 */
#include "ModuleFolders/TextProcessor/TextProcessor.h"

#include "Base/TextFile.h"
#include "ConsoleCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

using namespace lirane;

namespace {

const Json AUTO_CODES = {{"auto_process_text_code_segment", true}};

// Sends the line as a one-entry chunk and returns what the model would get. The source language
// matters: with "japanese", text around the Japanese core is cut off too, which would blur what a
// pattern did.
std::string sent_text(const TextProcessor& processor, const std::string& line) {
    return processor.replace_all("english", {{"0", line}}).texts["0"];
}

struct PatternCase {
    // Codes stand inside the line, since a code at either end is cut off and stored instead of
    // becoming a placeholder.
    std::string protected_line;
    // White space next to a code goes into its placeholder, so "Take \C[2]this" is sent as
    // "Take[P1]this".
    std::string sent;
    // Must come through byte for byte, so it can't begin or end with white space, which is
    // stripped from any text.
    std::string untouched_line;
};

// Every pattern of the shipped file, by the words of its name before the colon: a line it
// protects (and what the model then receives) and a line it must leave alone.
const std::map<std::string, PatternCase>& shipped_pattern_cases() {
    // Built on the first call and shared afterwards, so iterators from separate calls can be
    // compared.
    static const std::map<std::string, PatternCase> cases = {
        {"RPG Maker escape code with a bracketed argument",
         {R"(Take \C[2]this\N[1] now)", "Take[P1]this[P2]now", "Pay [10] gold"}},
        {"RPG Maker plugin escape code with an angle-bracket argument",
         {R"(Font \FN<Arial>here)", "Font[P1]here", R"(C:\dir <5>)"}},
        {"RPG Maker message control symbols",
         {R"(Wait\.\|done\! ok)", "Wait[P1][P2]done[P3]ok", "a.b|c! ^_^"}},
        {"Wolf RPG letter spacing and line-height codes",
         {R"(Slow\-[2]text)", "Slow[P1]text", "score -[2]"}},
        {"KiriKiri tags without attributes",
         {"Hello[r]world[l]!", "Hello[P1]world[P2]!", "Item [rare] found"}},
        {"KiriKiri tags with attributes",
         {R"(Say [font size=30]big [ruby text="かん"]words)", "Say[P1]big[P2]words",
          "[note: a = b]"}},
        {"Ren'Py text tags and named brace fields",
         {"{b}Bold{/b} and {w=0.5}wait {player_name}!", "Bold[P1]and[P2]wait[P3]!",
          "Use { braces } here"}},
        {"Ren'Py interpolation",
         {"Hi [player_name], see [mc.name].", "Hi[P1], see[P2].", "[laughs] Oh [Alice]"}},
        {"Positional brace fields", {"Got {0} of {1:d} coins", "Got[P1]of[P2]coins", "set {a, b}"}},
        {"printf conversions", {"Lost %d HP, %1$s left", "Lost[P1]HP,[P2]left", "100% sure"}},
        {"HTML and XML tags", {"Press <b>OK</b> now", "Press[P1]OK[P2]now", "1 < 2 > 0"}},
        {"ASS subtitle override blocks",
         {R"({\an8}Top {\i1}line{\i0} here)", "Top[P1]line[P2]here", R"(a {b} \c)"}},
        {"Line breaks written as escapes",
         {R"(Line one\nLine two\r\nend)", "Line one[P1]Line two[P2]end", R"(Back\slash)"}},
        {"Markdown inline code spans",
         {"Run `make install` or ``a ` b`` now", "Run[P1]or[P2]now", "A lone ` tick"}},
    };
    return cases;
}

} // namespace

TEST(CodePatternFile, EveryShippedPatternProtectsItsCodeAndLeavesProseAlone) {
    const std::string file = TextProcessor::REGEX_FILE;
    const Json shipped = parse_json(read_text_file(file), file);
    ASSERT_TRUE(shipped.is_array());
    // Catches a row whose pattern is gone and two patterns with the same key; the lookup below
    // catches a pattern without a row.
    EXPECT_EQ(shipped.size(), shipped_pattern_cases().size());
    for (const Json& element : shipped) {
        const std::string name = element.at("name");
        SCOPED_TRACE(name);
        // A name without a colon is used whole, because substr accepts npos as a length.
        const std::string key = name.substr(0, name.find(':'));
        const auto found = shipped_pattern_cases().find(key);
        ASSERT_NE(found, shipped_pattern_cases().end()) << "a shipped pattern without a test line";
        // Each pattern alone, so that a line is protected by the pattern it was written for.
        test::TempDir dir;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the processor reads it.
        std::ofstream(dir / "regex.json") << Json::array({element}).dump();
        const TextProcessor alone(AUTO_CODES, dir / "regex.json");
        EXPECT_EQ(sent_text(alone, found->second.protected_line), found->second.sent);
        EXPECT_EQ(sent_text(alone, found->second.untouched_line), found->second.untouched_line);
    }
    // All together: no pattern takes another's placeholder for a code.
    test::ConsoleCapture console;
    const TextProcessor all(AUTO_CODES);
    // The literal "[P9]" stays text and uses up no number: \C[1] becomes P1, {0} becomes P2 and
    // [name_x] becomes P3.
    const PreparedTexts prepared =
        all.replace_all("english", {{"0", R"(A\C[1]b [P9] {0} [name_x] c)"}});
    // Numbered in text order, whichever pattern found each code.
    EXPECT_EQ(prepared.texts["0"], "A[P1]b [P9][P2][P3]c");
    EXPECT_EQ(console.text(), "");
}

TEST(CodePatternFile, AMissingOrMalformedFileIsReportedOnceAndUserPatternsStillWork) {
    test::TempDir dir;
    // Valid JSON, but an object where the loader expects an array.
    std::ofstream(dir / "object.json") << R"({"regex": "x"})";
    const Json config = {
        {"auto_process_text_code_segment", true},
        {"exclusion_list_data", Json::array({{{"markers", "@@"}, {"info", ""}, {"regex", ""}}})}};
    for (const char* name : {"missing.json", "object.json"}) {
        SCOPED_TRACE(name);
        const auto path = dir / name;
        test::ConsoleCapture console;
        const TextProcessor first(config, path);
        const TextProcessor second(config, path);
        const std::string printed = console.text();
        EXPECT_NE(printed.find(path.string()), std::string::npos);
        // The first and last positions differ if the phrase was printed twice, so the second
        // processor must stay silent about the same path.
        EXPECT_EQ(printed.find("代码段规则文件"), printed.rfind("代码段规则文件"));
        EXPECT_EQ(second.replace_all("english", {{"0", "a @@ b"}}).texts["0"], "a[P1]b");
    }
}
