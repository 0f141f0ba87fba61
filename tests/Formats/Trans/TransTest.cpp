/*
 * Sends Trans projects, which are JSON documents, through the reader and writer and compares the
 * output with the exact text expected. Each item remembers its place in the document in two
 * extras, file_category and data_index, and the writer goes by them to find the row again. The
 * tests cover rows that are filled in, a document that must not change at all, items that lost
 * their row, and documents of the wrong shape. The rules that exclude a row from translation are
 * also checked alone, through a table.
 */
#include "FormatRoundTrip.h"

#include "ModuleFolders/Formats/Trans/TransRowRules.h"

using namespace lirane;

namespace {

using TransTest = test::FormatRoundTrip;

// Minified as the tool saves it, with members this program does not know about.
const std::string PROJECT =
    R"({"project":{"gameTitle":"Lantern Road","files":{"data/Map001.json":{"data":[)"
    R"(["Hello there, friend.",""],)"
    R"(["The castle gates are closed tonight."],)"
    R"(["Good morning, captain.","おはよう、隊長。"],)"
    R"("not a row",[],)"
    R"(["Where did the old merchant go?",null]],)"
    R"("tags":[null,["red"]],)"
    R"("context":[["Map001/events/1/pages/0/list/3/message"],["Map001/events/2/message"]],)"
    R"("parameters":[[{"rowInfoText":"Alice"}]],"indexIds":{"a":0}},)"
    R"("data/MapInfos.json":{"data":[["Forest of Echoes"],["Green Valley Road"]],)"
    R"("context":[["MapInfos/1/name"],["MapInfos/2/name"]],"tags":[null,["green"]]},)"
    R"("data/System.json":{"data":[["The journey begins at dawn.","旅は夜明けに始まる。"]]}},)"
    R"("options":{"autoTranslate":false}},"version":2})";

} // namespace

TEST_F(TransTest, RowsComeBackWithTranslationsTagsAndEverythingElseAsItWas) {
    test::write_file(in("game.trans"), PROJECT);
    const auto project = read("Trans");
    ASSERT_TRUE(project);
    const auto items = items_of(*project);
    // Map001 has six entries and gives four items, as the string at index 3 and the empty list at
    // index 4 are skipped. MapInfos adds two and System one.
    ASSERT_EQ(items.size(), 7u);
    // The speaker comes from the rowInfoText at the same index in "parameters" and is put in
    // brackets before the text. That list has one entry here, so the later rows get no bracket.
    EXPECT_EQ(items[0]->source_text(), "[Alice]Hello there, friend.");
    EXPECT_EQ(items[0]->get_extra("name"), "Alice");
    // Tagged red by the tool and used as a plain message: not to be translated.
    EXPECT_EQ(items[1]->translation_status(), TranslationStatus::EXCLUDED);
    // Excluding a row adds "indigo" to its tags, and the "red" that was there stays in front.
    EXPECT_EQ(items[1]->get_extra("tags"), Json::parse(R"(["red", "indigo"])"));
    EXPECT_EQ(items[2]->translation_status(), TranslationStatus::TRANSLATED);
    EXPECT_EQ(items[2]->translated_text(), "おはよう、隊長。");
    // The index is the place in the category's data list and counts the skipped entries too: the
    // fourth item has index 5. Numbering the items instead would send its translation to the wrong
    // row.
    EXPECT_EQ(items[3]->get_extra("data_index"), 5);
    EXPECT_EQ(items[3]->translation_status(), TranslationStatus::UNTRANSLATED);
    EXPECT_EQ(items[4]->translation_status(), TranslationStatus::EXCLUDED); // a map's name
    EXPECT_EQ(items[4]->get_extra("tags"), Json::parse(R"(["indigo"])"));
    // Its context is a map's name, just as for the item before it, so the green tag makes the
    // difference.
    EXPECT_EQ(items[5]->translation_status(), TranslationStatus::UNTRANSLATED); // tagged green
    // A bad entry costs a warning, not the whole read. The warning names the file, the category
    // and the index, and shows the value as JSON, quotes included.
    EXPECT_NE(console.text().find("在文件 '" + in("game.trans").string() +
                                  "' 的类别 'data/Map001.json' 索引 3 处发现非列表/元组项：\"not "
                                  "a row\"，已跳过。"),
              std::string::npos);
    EXPECT_NE(console.text().find("索引 4 处发现空项：[]，已跳过。"), std::string::npos);

    // The answer has a blank after the bracket and a translated name in it. Neither may reach the
    // file, where the cell holds just "こんにちは、友よ。".
    translate(*project, {{"[Alice]Hello there, friend.", "[アリス] こんにちは、友よ。"},
                         {"Where did the old merchant go?", "老商人はどこへ行った？"}});
    write(*project);
    // A row without a translation gets its source as the second cell, whether that cell was
    // missing or not to be translated. The tags are filled up with null to the length of the data,
    // from two entries to six in Map001, and System gets a list of its own with one null. The
    // skipped entries, the parameters and the members the program does not know stay as they were.
    const std::string expected =
        R"({"project":{"gameTitle":"Lantern Road","files":{"data/Map001.json":{"data":[)"
        R"(["Hello there, friend.","こんにちは、友よ。"],)"
        R"(["The castle gates are closed tonight.","The castle gates are closed tonight."],)"
        R"(["Good morning, captain.","おはよう、隊長。"],)"
        R"("not a row",[],)"
        R"(["Where did the old merchant go?","老商人はどこへ行った？"]],)"
        R"("tags":[null,["red","indigo"],null,null,null,null],)"
        R"("context":[["Map001/events/1/pages/0/list/3/message"],["Map001/events/2/message"]],)"
        R"("parameters":[[{"rowInfoText":"Alice"}]],"indexIds":{"a":0}},)"
        R"("data/MapInfos.json":{"data":[["Forest of Echoes","Forest of Echoes"],)"
        R"(["Green Valley Road","Green Valley Road"]],)"
        R"("context":[["MapInfos/1/name"],["MapInfos/2/name"]],"tags":[["indigo"],["green"]]},)"
        R"("data/System.json":{"data":[["The journey begins at dawn.","旅は夜明けに始まる。"]])"
        R"(,"tags":[null]}},)"
        R"("options":{"autoTranslate":false}},"version":2})";
    // The tool takes the project back only under its own name.
    EXPECT_EQ(read_text_file(out("game.trans")), expected);
}

TEST_F(TransTest, AProjectWithEveryRowTranslatedAndTaggedComesBackByteForByte) {
    // Nothing has to be filled in here: both rows have a translation and the tags list has two
    // entries already. So the byte order mark, the CRLF line ends, the indentation, the escaped
    // quotes and the third cell of the first row all have to survive, and the "indigo" already
    // present must not be added again.
    const std::string pretty = "\xEF\xBB\xBF{\r\n  \"project\": {\r\n    \"files\": {\r\n"
                               "      \"data/Items.json\": {\r\n"
                               "        \"data\": [\r\n"
                               "          [\"Healing \\\"potion\\\"\", \"Heiltrank\", \"x\"],\r\n"
                               "          [\"Antidote\", \"Gegengift\"]\r\n"
                               "        ],\r\n"
                               "        \"tags\": [null, [\"blue\", \"indigo\"]],\r\n"
                               "        \"context\": [[\"Items/1/name\"], [\"Items/2/name\"]]\r\n"
                               "      }\r\n    }\r\n  }\r\n}\r\n";
    test::write_file(in("items.trans"), pretty);
    const auto project = read("Trans");
    ASSERT_TRUE(project);
    write(*project);
    EXPECT_EQ(read_text_file(out("items.trans")), pretty);
}

TEST_F(TransTest, ItemsWhoseRowIsGoneAreSkippedWithAWarningAndTheOthersWritten) {
    test::write_file(in("game.trans"), PROJECT);
    const auto project = read("Trans");
    ASSERT_TRUE(project);
    const auto items = items_of(*project);
    items[0]->set_extra("file_category", "data/Map999.json");
    // The list of Map001 has six entries, so the valid indexes run from 0 to 5 and 7 is past the
    // end.
    items[1]->set_extra("data_index", 7);
    write(*project);
    EXPECT_NE(
        console.text().find("[警告] 文件类别 'data/Map999.json' 在目标文件中不存在，跳过该项目。"),
        std::string::npos);
    EXPECT_NE(console.text().find("[警告] 检测到无效或越界的 data_index (7)，将跳过此项目。"),
              std::string::npos);
    // The length in the warning counts the skipped entries too, as the index does.
    EXPECT_NE(console.text().find("文件类别: data/Map001.json, 列表长度: 6"), std::string::npos);
    const std::string written = read_text_file(out("game.trans"));
    // The rows of the two lost items keep their old cells: the first its empty string, the second
    // its single cell, with no source copied in. A row from another category is still filled in,
    // which shows that the writing went on.
    EXPECT_NE(written.find(R"(["Hello there, friend.",""])"), std::string::npos);
    EXPECT_NE(written.find(R"(["The castle gates are closed tonight."],)"), std::string::npos);
    EXPECT_NE(written.find(R"(["Forest of Echoes","Forest of Echoes"])"), std::string::npos);
}

TEST_F(TransTest, ADocumentOfTheWrongShapeFailsTheReadNamingThePlace) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"project": {"files": [)", "line 1"},
        {R"([1, 2])", ".trans, line 1, column 1: not a Translator++ project: the top object has "
                      "no \"project\" object"},
        {"{\n\"project\": {\"name\": \"x\"}}",
         "line 2, column 12: not a Translator++ project: \"project\" has no \"files\" object"},
        {R"({"project": {"files": {"a.json": [["Hello"]]}}})",
         "column 34: not a Translator++ project: the file category 'a.json' is not an object"},
        {R"({"project": {"files": {"a.json": {"data": {"0": ["Hello"]}}}}})",
         "the file category 'a.json' has no \"data\" list of rows"},
    };
    for (const auto& bad : cases) {
        // The same file is overwritten for each case, so one bad document at a time is in the
        // input directory.
        test::write_file(in("bad.trans"), bad.text);
        try {
            read("Trans");
            ADD_FAILURE() << "read " << bad.text;
        } catch (const std::runtime_error& e) {
            // The path and the rest are looked for apart, because most cases leave open what
            // stands between them.
            EXPECT_NE(std::string(e.what()).find(in("bad.trans").string()), std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find(bad.message), std::string::npos) << e.what();
        }
    }
}

TEST(TransRowRules, TheFirstRuleThatAppliesDecides) {
    // Neighbouring cases differ in one point, so that a rule applied too early or too late shows.
    // "Grass" is excluded when both contexts are tileset names, but not when one of them is a
    // message. A green tag wins over a map's name, and the "<infowindow" text wins over a tileset
    // name that would exclude it.
    const struct {
        const char* text;
        const char* tags;
        std::vector<std::string> contexts;
        bool excluded;
    } cases[] = {
        {"Forest", R"(["green"])", {"MapInfos/1/name"}, false},
        {"<namePop:Alice>", R"(["blue"])", {}, false},
        {"<infowindow text>", "null", {"Tilesets/1/name"}, false},
        {"Plain words", R"(["blue"])", {"Map001/events/1/message"}, true},
        {"Plain words", R"(["red"])", {"Map001/events/1/message"}, true},
        // Red, but every context a string literal and no Latin letter: the later rules decide.
        {"\\C[2]勇者\\C[0] ", R"(["red"])", {"Scripts/StringLiteral/1"}, false},
        {"勇者 Alice", R"(["red"])", {"Scripts/StringLiteral/1"}, true},
        {"勇者", R"(["red"])", {"Scripts/StringLiteral/1", "Map001/events/1/message"}, true},
        {"<Stealth Bonus: 5>", "null", {"Armors/3/note"}, true},
        {"静かな森", "null", {"Armors/3/note"}, false},
        {"\\V[1] ", "null", {"Armors/3/note"}, true}, // nothing left after the escape codes
        {"Slash", "null", {"Animations/3/name"}, true},
        {"Grass", "null", {"Tilesets/1/name", "Tilesets/2/name"}, true},
        {"Grass", "null", {"Tilesets/1/name", "Map001/events/1/message"}, false},
        {"Opening", "null", {"CommonEvents/1/name"}, true},
        {"Slimes x2", "null", {"Troops/4/name"}, true},
        {"A brave knight.", "null", {"Actors/1/profile"}, true},
        {"EV001", "null", {"Map001/events/1/name"}, true},
        {"  <PLM: face>", "null", {}, true},
        {"\u3000<PLM: face>", "null", {}, true}, // an ideographic space is white space too
        {"An ordinary line.", "[]", {}, false},
    };
    for (const auto& row : cases) {
        // The tags are kept as JSON text in the table, so that null and an empty list can both be
        // passed in.
        EXPECT_EQ(is_untranslatable_row(row.text, Json::parse(row.tags), row.contexts),
                  row.excluded)
            << row.text << " " << row.tags;
    }
}

TEST_F(TransTest, InAnAutomaticTypeProjectTheProjectFileCarriesTheTranslatedSuffix) {
    test::write_file(in("game.trans"), PROJECT);
    // The document is the one from the first test and gives the same seven items. Just the project
    // type differs, so that is what changes the name of the output.
    const auto project = read("AutoType");
    ASSERT_TRUE(project);
    EXPECT_EQ(project->count_items(), 7u);
    write(*project);
    EXPECT_TRUE(std::filesystem::exists(out("game_translated.trans")));
    EXPECT_FALSE(std::filesystem::exists(out("game.trans")));
}
