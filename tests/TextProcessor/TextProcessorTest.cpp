/*
 * Follows texts through a TextProcessor in both directions: replace_all turns a chunk into the
 * texts for the model plus records, and restore_all uses those records to put back white space,
 * line breaks, affixes and codes. The records belong to the chunk they came from, so each test
 * hands the same ones to the matching restore. The fixture supplies an empty pattern file, which
 * leaves the test's own exclusion entries as the source of codes. Further tests cover placeholder
 * numbering, rule order, warnings about damaged answers and patterns that overlap.
 */
#include "ModuleFolders/TextProcessor/TextProcessor.h"

#include "ConsoleCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace lirane;

namespace {

// A code-pattern file without patterns, so that only the exclusion entries of a test count.
class TextProcessorTest : public ::testing::Test {
protected:
    // The members are initialised before this body runs, and the temporary stream closes at once,
    // so the file is ready for processor().
    TextProcessorTest() { std::ofstream(regex_file_) << "[]"; }

    TextProcessor processor(const Json& config,
                            PlaceholderStyle style = PlaceholderStyle::BRACKETS) const {
        return TextProcessor(config, regex_file_, style);
    }

    // Must be declared before regex_file_, whose initialiser uses it.
    test::TempDir dir_;
    std::filesystem::path regex_file_ = dir_ / "regex.json";
};

// One exclusion entry with empty markers, so the regex decides what counts as a code.
Json code_config(const char* pattern) {
    return {{"auto_process_text_code_segment", true},
            {"exclusion_list_data",
             Json::array({{{"markers", ""}, {"info", ""}, {"regex", pattern}}})}};
}

// One trip in both directions: source is sent as `sent`, the model answers with `translation`, and
// that must come back as `restored`.
struct RoundTripCase {
    const char* what;
    Json config;
    const char* source_lang;
    std::string source;
    std::string sent;
    std::string translation;
    std::string restored;
    // Rows that leave this out get [P1]-style placeholders.
    PlaceholderStyle style = PlaceholderStyle::BRACKETS;
};

} // namespace

TEST_F(TextProcessorTest, PreparesAndRestoresOneText) {
    // Matches codes such as \C[2]. A code at either end of a text is cut off and stored, while one
    // inside becomes a placeholder together with the space beside it: in "\C[2]Hello \C[0]world"
    // the first code is a prefix and " \C[0]" is P1.
    const Json rpg_codes = code_config(R"(\\C\[\d+\])");
    // The n-th placeholder is a run of n arrows. Neighbours therefore merge: codes 1 and 2 side by
    // side give 1 + 2 = 3 arrows, which look like code 3 further on, and restoring has to tell the
    // two runs apart by their order.
    constexpr auto arrows = PlaceholderStyle::ARROWS;
    // For a Japanese source, markup and Latin text outside the Japanese core are stored as
    // affixes, but brackets and trailing digits stay: "HP回復100 " is sent as "回復100", with "HP" and
    // the last space put back later. Line breaks of every kind reach the model as \n and blank
    // lines are left out, so "a\r\n\r\nb" goes out as two lines and gets its original breaks back.
    const std::vector<RoundTripCase> cases = {
        {"outer white space", {}, "english", "  こんにちは  ", "こんにちは", "你好", "  你好  "},
        {"markup around Japanese",
         {},
         "japanese",
         "<b>こんにちは</b>",
         "こんにちは",
         "你好",
         "<b>你好</b>"},
        {"no Japanese at all", {}, "ja", "OK", "OK", "好", "好"},
        {"brackets stay in the core",
         {},
         "japanese",
         "[こんにちは]",
         "[こんにちは]",
         "[你好]",
         "[你好]"},
        {"trailing digits stay in the core",
         {},
         "japanese",
         "HP回復100 ",
         "回復100",
         "恢复100",
         "HP恢复100 "},
        {"Japanese affixes: ideographic space, Latin, half-width kana and full-width marks",
         {},
         "japanese",
         "\u3000 ok「ｶﾀｶﾅ！」 ok!\u3000",
         "「ｶﾀｶﾅ！」",
         "「片假名！」",
         "\u3000 ok「片假名！」 ok!\u3000"},
        {"Japanese affixes: a line of Japanese only",
         {},
         "japanese",
         "漢字かな",
         "漢字かな",
         "汉字",
         "汉字"},
        {"Japanese affixes: Latin between Japanese stays in the core",
         {},
         "japanese",
         "- はい OK いいえ -",
         "はい OK いいえ",
         "是 OK 否",
         "- 是 OK 否 -"},
        {"CRLF and blank lines", {}, "english", "a\r\n\r\nb", "a\nb", "A\nB", "A\r\n\r\nB"},
        {"lone CR and LF", {}, "english", "a\rb\nc", "a\nb\nc", "A\nB\nC", "A\rB\nC"},
        {"br tags of any case",
         {},
         "english",
         "a<BR/>b<br>c",
         "a\nb\nc",
         "A\nB\nC",
         "A<BR/>B<br>C"},
        {"an unclosed br is text", {}, "english", "a<brb", "a<brb", "A<brb", "A<brb"},
        {"blank line keeps its white space",
         {},
         "english",
         "a\n \u3000\nb",
         "a\nb",
         "A\nB",
         "A\n \u3000\nB"},
        {"list number protected",
         {},
         "english",
         "1. 前言",
         "【1】 前言",
         "【1】 Preface",
         "1. Preface"},
        {"list number of a Japanese line is a prefix",
         {},
         "japanese",
         "1. 前言",
         "前言",
         "序言",
         "1. 序言"},
        {"codes cut and replaced", rpg_codes, "english", R"(\C[2]Hello \C[0]world)",
         "Hello[P1]world", "你好[P1]世界", R"(\C[2]你好 \C[0]世界)"},
        {"arrow placeholders for sakura", rpg_codes, "english", R"(\C[2]Hello \C[0]world \C[1]!)",
         "Hello↓world↓↓!", "你好↓世界↓↓！", R"(\C[2]你好 \C[0]世界 \C[1]！)", arrows},
        {"adjacent arrow placeholders keep their order", rpg_codes, "english",
         R"(a\C[1]\C[2]b \C[3]c)", "a↓↓↓b↓↓↓c", "A↓↓↓B↓↓↓C", R"(A\C[1]\C[2]B \C[3]C)", arrows},
        {"trailing codes cut", rpg_codes, "english", R"(Hi\C[1] \C[0])", "Hi", "嗨",
         R"(嗨\C[1] \C[0])"},
        {"a text of codes only keeps the shorter side", rpg_codes, "english", R"(\C[1] \C[22])",
         "[P1][P2]", "[P1][P2]", R"(\C[1] \C[22])"},
        {"codes across lines", rpg_codes, "english", "\\C[1]a\n\\C[2]b", "a[P1]b", "A[P1]B",
         "\\C[1]A\n\\C[2]B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TextProcessor tp = processor(c.config, c.style);
        const Json chunk = {{"0", c.source}};
        const PreparedTexts prepared = tp.replace_all(c.source_lang, chunk);
        EXPECT_EQ(prepared.texts["0"], c.sent);
        // The answer is the row's translation, not the text that was sent, so everything cut off
        // or replaced has to come from the records.
        const Json restored = tp.restore_all({{"0", c.translation}}, prepared.records);
        EXPECT_EQ(restored["0"], c.restored);
        EXPECT_EQ(chunk["0"], c.source); // the input map is left alone
    }
}

// Each text holds 30 codes and the numbering runs on through the chunk, so the first text takes P1
// to P30 and the second has 20 numbers left. Its codes <0> to <19> become P31 to P50, and <20> to
// <29> are sent as they are.
TEST_F(TextProcessorTest, PlaceholdersCountAcrossTheChunkUpToFifty) {
    const Json config = code_config(R"(<\d+>)");
    std::string first;
    std::string second;
    for (int i = 0; i < 30; ++i) {
        first += "a<" + std::to_string(i) + ">";
        second += "b<" + std::to_string(i) + ">";
    }
    // Without a letter at the end, the last code would be cut off as a trailing code and not be
    // numbered, and the counts below would be off by one.
    first += "z";
    second += "z";
    const TextProcessor tp = processor(config);
    const PreparedTexts prepared = tp.replace_all("english", {{"0", first}, {"1", second}});
    const std::string sent = prepared.texts["1"];
    EXPECT_EQ(prepared.records.placeholder_order["0"].size(), 30u);
    EXPECT_EQ(prepared.records.placeholder_order["1"].size(), 20u);
    EXPECT_EQ(prepared.records.placeholder_order["1"][0]["placeholder"], "[P31]");
    EXPECT_NE(sent.find("b[P50]b<20>"), std::string::npos);
    EXPECT_EQ(prepared.records.placeholder_order["1"][19]["original"], "<19>");
    // The sent texts serve as the answer, so both sources must return exactly, including the ten
    // codes that got no placeholder.
    const Json restored = tp.restore_all(prepared.texts, prepared.records);
    EXPECT_EQ(restored["0"], first);
    EXPECT_EQ(restored["1"], second);
}

TEST_F(TextProcessorTest, ReplacementRulesRunInOrderWithTemplates) {
    // Order matters: the first rule turns "100G" into "100金币", and the second then turns that into
    // "100gold". In the later rule, group n is also group 1, so the match "k!" becomes "kk".
    const Json config = {
        {"pre_translation_switch", true},
        {"pre_translation_data",
         Json::array({{{"src", ""}, {"dst", R"(\1金币)"}, {"regex", R"((\d+)G)"}},
                      {{"src", "金币"}, {"dst", "gold"}, {"regex", ""}},
                      {{"src", "x"}, {"dst", "y"}, {"regex", "(unclosed"}}})},
        {"post_translation_switch", true},
        {"post_translation_data",
         Json::array({{{"src", ""}, {"dst", R"(\g<n>\g<1>)"}, {"regex", R"((?<n>[a-z])!)"}}})},
    };
    // Broken expressions are reported while the processor is being built, so the capture has to
    // start first.
    test::ConsoleCapture console;
    const TextProcessor tp = processor(config);
    EXPECT_NE(console.text().find("(unclosed"), std::string::npos);
    const PreparedTexts prepared = tp.replace_all("english", {{"0", "100G x"}});
    // The broken rule is dropped entirely: its plain `src` is not used either.
    EXPECT_EQ(prepared.texts["0"], "100gold x");
    EXPECT_EQ(tp.restore_all({{"0", "ok!"}}, prepared.records)["0"], "okk");

    // Works on a copy with just this switch turned off; the rules themselves are still in the
    // config.
    Json off = config;
    off["pre_translation_switch"] = false;
    EXPECT_EQ(processor(off).replace_all("english", {{"0", "100G"}}).texts["0"], "100G");
}

TEST_F(TextProcessorTest, RestorationWarnsAboutWhatTheModelLost) {
    const Json config = code_config(R"(\\C\[\d+\])");
    const TextProcessor tp = processor(config);
    // Key "0" is sent as "a[P1]b\nc", and key "1" as "x\ny" with its outer spaces stored.
    const PreparedTexts prepared =
        tp.replace_all("english", {{"0", "a\\C[1]b\nc"}, {"1", "  x\ny  "}});
    test::ConsoleCapture console;
    // The first answer has lost [P1] and the second has three lines for two. Neither stops the
    // restore: the code behind the lost placeholder is missing from the result, and each problem
    // is reported.
    const Json restored = tp.restore_all({{"0", "AB\nC"}, {"1", "X\nY\nZ"}}, prepared.records);
    EXPECT_EQ(restored["0"], "AB\nC");
    EXPECT_EQ(restored["1"], "  X\nY  "); // the surplus line is dropped
    EXPECT_NE(console.text().find("Placeholder '[P1]' not found in text for key '0'"),
              std::string::npos);
    EXPECT_NE(console.text().find("期望2行，实际3行"), std::string::npos);

    // The records can be used again, and for a part of the chunk. The spaces stored after "y" are
    // not added to the missing line.
    const Json shortened = tp.restore_all({{"1", "X"}}, prepared.records);
    EXPECT_EQ(shortened["1"], "  X\n"); // the missing line comes back empty
}

TEST_F(TextProcessorTest, NonTranslationMarkersAreLiteralCodes) {
    // As an expression, "@v(1)" would treat the parentheses as a group and match "@v1", so a hit
    // on the literal text shows that the marker is escaped. The second entry is reported and
    // skipped without harming the first.
    const Json config = {
        {"auto_process_text_code_segment", true},
        {"exclusion_list_data", Json::array({{{"markers", "@v(1)"}, {"info", ""}, {"regex", ""}},
                                             {{"markers", ""}, {"info", ""}, {"regex", "[bad"}}})}};
    test::ConsoleCapture console;
    const TextProcessor tp = processor(config);
    EXPECT_NE(console.text().find("[bad"), std::string::npos);
    const PreparedTexts prepared = tp.replace_all("english", {{"0", "Hi @v(1) there"}});
    EXPECT_EQ(prepared.texts["0"], "Hi[P1]there");
    // The original includes the spaces on both sides; without them the restored words would run
    // into the code.
    EXPECT_EQ(prepared.records.placeholder_order["0"][0]["original"], " @v(1) ");
}

TEST_F(TextProcessorTest, LaterPatternsLeavePlaceholdersAlone) {
    // The second pattern would also match "[P1]"; taking it would hide that placeholder.
    const Json config = {{"auto_process_text_code_segment", true},
                         {"exclusion_list_data",
                          Json::array({{{"markers", ""}, {"info", ""}, {"regex", R"(\\C\[\d+\])"}},
                                       {{"markers", ""}, {"info", ""}, {"regex", R"(\[\w+\])"}}})}};
    const TextProcessor tp = processor(config);
    // The second pattern also fits the "[1]" inside \C[1], so a code that has been taken must be
    // closed to later patterns as a whole.
    const PreparedTexts prepared = tp.replace_all("english", {{"0", R"(a\C[1]b [tag] c)"}});
    EXPECT_EQ(prepared.texts["0"], "a[P1]b[P2]c");
    const Json& records = prepared.records.placeholder_order["0"];
    // Stops the test here if there are too few records, since records[1] is read next.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1]["original"], " [tag] ");
    EXPECT_EQ(tp.restore_all(prepared.texts, prepared.records)["0"], R"(a\C[1]b [tag] c)");
}

TEST_F(TextProcessorTest, EveryCodeComesBackAtItsPlaceWhateverPatternFoundIt) {
    // Two markers listed in either order, on a text where the later-listed one comes first.
    const Json b_first = Json::array({{{"markers", "@@B@@"}, {"info", ""}, {"regex", ""}},
                                      {{"markers", "@@A@@"}, {"info", ""}, {"regex", ""}}});
    // The same two entries swapped, so the listing order is the sole difference between these
    // configs.
    const Json a_first = Json::array({b_first[1], b_first[0]});
    // The second expression also matches @@B@@, which the first has already taken, so each code
    // must still be recorded once.
    const Json with_regex = Json::array({{{"markers", ""}, {"info", ""}, {"regex", "@@B@@"}},
                                         {{"markers", ""}, {"info", ""}, {"regex", "@@[A-Z]@@"}}});
    // @@A@@ occurs twice, so equal codes need separate placeholders. The text begins and ends in
    // kana, which leaves no affix to cut off for a Japanese source.
    const std::string source = "あ@@A@@い@@B@@う@@A@@え";
    for (const auto& [name, exclusions] :
         {std::pair{"B listed first", b_first}, std::pair{"A listed first", a_first},
          std::pair{"overlapping patterns", with_regex}}) {
        // With arrows, position and run length alone identify a code, so numbering by pattern
        // instead of by place in the text would swap codes on restoring.
        for (const auto style : {PlaceholderStyle::ARROWS, PlaceholderStyle::BRACKETS}) {
            SCOPED_TRACE(std::string(name) +
                         (style == PlaceholderStyle::ARROWS ? " arrows" : " brackets"));
            const Json config = {{"auto_process_text_code_segment", true},
                                 {"exclusion_list_data", exclusions}};
            const TextProcessor tp = processor(config, style);
            const PreparedTexts prepared = tp.replace_all("japanese", {{"0", source}});
            EXPECT_EQ(prepared.texts["0"], style == PlaceholderStyle::ARROWS
                                               ? "あ↓い↓↓う↓↓↓え"
                                               : "あ[P1]い[P2]う[P3]え");
            // The model's answer keeps the placeholders where they were.
            EXPECT_EQ(tp.restore_all(prepared.texts, prepared.records)["0"], source);
        }
    }
}
