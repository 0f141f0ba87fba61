/*
 * Reads i18next JSON files into items and writes them back, checking the result byte for byte. One
 * test uses a small resource made to hold the awkward cases, the other uses real files. Both write
 * twice from the same project: the first test removes the source before the second write, and the
 * other translates one text before it. The written file is named after its source with
 * "_translated" added.
 */
#include "FormatRoundTrip.h"

#include "ModuleFolders/Formats/I18next/I18nextReader.h"

using namespace lirane;
namespace fs = std::filesystem;

namespace {

// Mixes texts with a number, an empty object and a list, and has tabs and an escaped slash, which
// a plain parse and dump of the JSON could lose.
const std::string RESOURCES = "{\n"
                              "\t\"title\": \"Welcome to the settings page\",\n"
                              "\t\"count\": 3,\n"
                              "\t\"nested\": {\n"
                              "\t\t\"greeting_one\": \"You have {{count}} new message\",\n"
                              "\t\t\"greeting_other\": \"You have {{count}} new messages\",\n"
                              "\t\t\"empty\": {},\n"
                              "\t\t\"list\": [\"a\", \"b\"]\n"
                              "\t},\n"
                              "\t\"slash\": \"Read the guide at docs\\/start before you begin\"\n"
                              "}\n";

const fs::path REAL_FILES = fs::path(LIRANE_TEST_DATA_DIR) / "Formats" / "I18next";

using I18nextTest = test::FormatRoundTrip;

} // namespace

TEST_F(I18nextTest, TextLeavesAreItemsAndOnlyTheyComeBackInTheSourcesLayout) {
    test::write_file(in("en.json"), RESOURCES);
    const auto project = read("I18next");
    ASSERT_TRUE(project);
    const auto items = items_of(*project);
    // The title, the two greetings and the slash text, in the order of the file.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[2]->source_text(), "You have {{count}} new messages");
    // The path is kept as an array with one key per level, counted from the root.
    EXPECT_EQ(items[2]->get_extra(I18NEXT_PATH), Json({"nested", "greeting_other"}));
    // The item holds the parsed text without the backslash. The escape in the written file
    // therefore has to come from the source's own bytes.
    EXPECT_EQ(items[3]->source_text(), "Read the guide at docs/start before you begin");

    // The other three items stay untranslated and are written with their source text.
    translate(*project,
              {{"You have {{count}} new messages", "新しいメッセージが{{count}}件あります"}});
    write(*project);
    // The number, the empty object and the list are not texts and leave the file; the rest
    // keeps its tabs and its escaped slash.
    EXPECT_EQ(read_text_file(out("en_translated.json")),
              "{\n"
              "\t\"title\": \"Welcome to the settings page\",\n"
              "\t\"nested\": {\n"
              "\t\t\"greeting_one\": \"You have {{count}} new message\",\n"
              "\t\t\"greeting_other\": \"新しいメッセージが{{count}}件あります\"\n"
              "\t},\n"
              "\t\"slash\": \"Read the guide at docs\\/start before you begin\"\n"
              "}\n");

    // Without its source the file is built from the paths, in the program's JSON form.
    fs::remove(in("en.json"));
    write(*project);
    Json expected;
    expected["title"] = "Welcome to the settings page";
    expected["nested"]["greeting_one"] = "You have {{count}} new message";
    expected["nested"]["greeting_other"] = "新しいメッセージが{{count}}件あります";
    expected["slash"] = "Read the guide at docs/start before you begin";
    EXPECT_EQ(read_text_file(out("en_translated.json")), dump_json(expected));
}

TEST_F(I18nextTest, RealResourceFilesComeBackByteForByte) {
    for (const auto* name : {"payload-en.json", "payload-ja.json"}) {
        SCOPED_TRACE(name);
        const std::string source = read_text_file(REAL_FILES / name);
        test::write_file(in(name), source);
        const auto project = read("I18next");
        ASSERT_TRUE(project);
        write(*project);
        // For example, payload-en.json is written as payload-en_translated.json.
        const auto output = out(fs::path(name).stem().string() + "_translated.json");
        EXPECT_EQ(read_text_file(output), source);

        // One translated text changes that text's bytes and nothing else.
        const auto items = items_of(*project);
        ASSERT_GT(items.size(), 200u);
        // The first text, past the start, that stands in the file once and unescaped.
        CacheItemPtr chosen;
        std::string before;
        for (std::size_t i = 5; i < items.size() && !chosen; ++i) {
            // The quotes are part of the search, so a text that is merely the start or the middle
            // of a longer one does not match.
            before = "\"" + items[i]->source_text() + "\"";
            const auto at = source.find(before);
            // The first and the last match are the same only if the text occurs once. A text whose
            // escaped form in the file differs from the item's text is not found in this way and
            // is passed over.
            if (at != std::string::npos && at == source.rfind(before)) {
                chosen = items[i];
            }
        }
        ASSERT_TRUE(chosen);
        chosen->set_translated_text("A \"new\" text");
        chosen->set_translation_status(TranslationStatus::TRANSLATED);
        write(*project);
        std::string expected = source;
        // The quotes inside the new text have to be written as escapes to keep the JSON valid. The
        // position is looked up again in the copy, and since the text occurs once it is the place
        // of the chosen item.
        expected.replace(expected.find(before), before.size(), "\"A \\\"new\\\" text\"");
        EXPECT_EQ(read_text_file(output), expected);
        // The next round reads the whole input folder again, and with this file still there its
        // items would be mixed with those of the next one.
        fs::remove(in(name));
    }
}
