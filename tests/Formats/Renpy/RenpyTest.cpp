/*
 * Runs Ren'Py translation scripts through reading, translating and writing, and compares the
 * written file with its input as one string. The real scripts under DATA show what happens when
 * nobody adds a translation, while SCRIPT is a small file of edge cases shared by the tests after
 * it. A test puts its input under in(), reads it as "Renpy", changes the items, then writes and
 * looks at out(). Expected outputs are the input with a few replaced() calls applied, so a stray
 * change anywhere in the file fails the comparison.
 */
#include "FormatRoundTrip.h"

using namespace lirane;
namespace fs = std::filesystem;

namespace {

const fs::path DATA = fs::path(LIRANE_TEST_DATA_DIR) / "Formats" / "Renpy";

// Swaps only the first occurrence, so `from` must carry enough context to hit the intended line. A
// missing `from` fails the test but returns the text unchanged, because std::string::replace
// throws when given npos as its position.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

using RenpyTest = test::FormatRoundTrip;

TEST_F(RenpyTest, RealScriptsComeBackUnchangedWithoutTranslations) {
    // first_source is the text in the game's own language and first_current the one the script
    // already holds for it, such as "Back" and "Retour". They are equal where the script repeats
    // the source.
    struct Script {
        const char* file;
        std::size_t items;
        const char* first_source;
        const char* first_current;
    };
    const Script scripts[] = {
        {"the-question-japanese-script.rpy", 75,
         "It's only when I hear the sounds of shuffling feet and supplies being put away that I "
         "realize that the lecture's over.",
         "脚を引き摺る音と資料を片付ける音で、始めて講義が終ったことに気付いた。"},
        {"the-question-japanese-options.rpy", 3, "The Question", "The Question"},
        {"the-question-french-screens.rpy", 100, "Back", "Retour"},
    };
    for (const auto& script : scripts) {
        SCOPED_TRACE(script.file);
        // Without emptying both folders the previous script would still be part of the project,
        // and the item count and first item would no longer belong to the script under test.
        fs::remove_all(dir / "in");
        fs::remove_all(dir / "out");
        fs::create_directories(dir / "in");
        fs::copy_file(DATA / script.file, in(script.file));
        const auto project = read("Renpy");
        ASSERT_TRUE(project);
        const auto items = items_of(*project);
        // An ASSERT leaves the whole test, so a wrong count also skips the scripts after this one;
        // it has to come before front(), which needs at least one item.
        ASSERT_EQ(items.size(), script.items);
        EXPECT_EQ(items.front()->source_text(), script.first_source);
        EXPECT_EQ(items.front()->translated_text(), script.first_current);

        // A Ren'Py project keeps the scripts' names: the output replaces the game's files.
        outputer.output_translated_content(*project, dir / "out", dir / "in", OutputSettings{});
        std::string expected = read_text_file(in(script.file));
        if (std::string(script.file) == "the-question-japanese-script.rpy") {
            // A string nobody translated yet is written with its source text.
            expected = replaced(expected, "new \"\"",
                                "new \"As soon as she catches my eye, I decide...\"");
        }
        EXPECT_EQ(read_text_file(out(script.file)), expected);
    }
}

// Line endings and the byte-order mark stay; only the text between the quotes changes.
const std::string SCRIPT = "\xEF\xBB\xBF# game/script.rpy:10 \"not a text\"\r\n"
                           "translate french start_a1:\r\n"
                           "\r\n"
                           "    # e \"Hello there.\"\r\n"
                           "    e \"Hello there.\"\r\n"
                           "\r\n"
                           "    # Character(\"Sylvie\", color=\"#c8ffc8\") \"Where to?\"\r\n"
                           "    Character(\"Sylvie\", color=\"#c8ffc8\") \"Where to?\" # kept\r\n"
                           "    # s \"Wrong speaker\"\r\n"
                           "    m \"Wrong speaker\"\r\n"
                           "translate french strings:\r\n"
                           "    old \"Start\"\r\n"
                           "    old \"Load\"\r\n"
                           "    new \"Load\"\r\n"
                           "    old \"Quit\"\r\n"
                           "    new \"Quit\"\r\n";

TEST_F(RenpyTest, PairsAreFoundAsTheScriptDefinesThemAndOnlyTheirTextChanges) {
    test::write_file(in("script.rpy"), SCRIPT);
    const auto project = read("Renpy");
    ASSERT_TRUE(project);
    const auto items = items_of(*project);
    // SCRIPT yields two dialogue pairs and two old/new pairs.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0]->source_text(), "Hello there.");
    // new_line_num is the zero-based line that receives the translation, not the comment above it:
    // the byte-order mark line is 0, the `# e` comment 3 and the `e` statement 4.
    EXPECT_EQ(items[0]->extra(),
              Json::parse(R"({"new_line_num": 4, "format_type": "comment_dialogue", "tag": "e"})"));
    // The tag is everything before the spoken text, so the quoted arguments inside Character(...)
    // must not be taken for the dialogue.
    EXPECT_EQ(items[1]->get_extra("tag"), "Character(\"Sylvie\", color=\"#c8ffc8\")");
    EXPECT_EQ(items[1]->get_extra("new_line_num"), 7);
    // "Start" has no `new` line before the next `old`; the comment with the other speaker
    // pairs with nothing.
    EXPECT_EQ(items[2]->source_text(), "Load");
    // An old/new pair has no speaker, hence the null tag. The number is that of the `new` line,
    // 13, as `old "Load"` stands on 12.
    EXPECT_EQ(items[2]->extra(),
              Json::parse(R"({"new_line_num": 13, "format_type": "old_new", "tag": null})"));
    EXPECT_EQ(items[3]->source_text(), "Quit");

    // The first translation has bare quotes, which the writer must escape; the second has quotes
    // that are already escaped and must not get a second backslash. "Quit" gets no translation and
    // keeps its line.
    translate(*project, {{"Hello there.", "Bonjour, \"toi\"."},
                         {"Where to?", "Tu vas où ? \\\"dit-il\\\""},
                         {"Load", "Charger"}});
    write(*project);
    std::string expected = SCRIPT;
    // The four spaces before `e` keep this from matching the comment line, where `e` follows "# ".
    expected = replaced(expected, "    e \"Hello there.\"", "    e \"Bonjour, \\\"toi\\\".\"");
    // The trailing "# kept" selects the statement, since the same quoted text also stands in the
    // comment above it.
    expected = replaced(expected, "\"Where to?\" # kept", "\"Tu vas où ? \\\"dit-il\\\"\" # kept");
    expected = replaced(expected, "new \"Load\"", "new \"Charger\"");
    EXPECT_EQ(read_text_file(out("script.rpy")), expected);
}

TEST_F(RenpyTest, LinesThatCannotTakeTheirTextAreReportedAndLeftAlone) {
    test::write_file(in("script.rpy"), SCRIPT);
    const auto project = read("Renpy");
    ASSERT_TRUE(project);
    const auto items = items_of(*project);
    // SCRIPT has 16 lines, so 99 lies past its end. Both bad numbers are set after reading, which
    // leaves the file itself well formed.
    items[0]->set_extra("new_line_num", 99);
    items[2]->set_extra("new_line_num", 1); // "translate french start_a1:" has no quotes
    translate(*project, {{"Hello there.", "Bonjour."}, {"Load", "Charger"}, {"Quit", "Quitter"}});
    write(*project);
    EXPECT_NE(console.text().find("警告: 项目的行号 99 无效。正在跳过。"), std::string::npos)
        << console.text();
    EXPECT_NE(console.text().find("警告: 无法在行 1 中为项目找到有效的引号对。原始内容:\n"
                                  "translate french start_a1:"),
              std::string::npos)
        << console.text();
    // The two items that failed do not stop the third: "Quit" is still written, and each other
    // line equals the input.
    EXPECT_EQ(read_text_file(out("script.rpy")),
              replaced(SCRIPT, "new \"Quit\"", "new \"Quitter\""));
}

TEST_F(RenpyTest, AScriptThatIsNotUtf8IsRefused) {
    // The byte E9 opens a three-byte UTF-8 sequence, but a plain quote follows it, so the file
    // cannot be decoded as UTF-8.
    test::write_file(in("script.rpy"), "    # e \"caf\xe9\"\n    e \"caf\xe9\"\n");
    EXPECT_THROW(read("Renpy"), std::runtime_error);
}

} // namespace
