/*
 * Runs mixed folders through reading, translation and writing, to show that the automatic type
 * sends a file to the right format and that the matching writer restores it. JSON is the hard
 * part, because the kind has to be read from the content: from the field names in a list, or from
 * the keys of an object. Tests write small files, compare the type recorded for each path, then
 * set translations and look at the output. Files that are not valid JSON are reported and left
 * out.
 */
#include "FormatRoundTrip.h"

using namespace lirane;

namespace {

using AutoTypeJsonTest = test::FormatRoundTrip;

const std::filesystem::path CATALOGUES =
    std::filesystem::path(LIRANE_TEST_DATA_DIR) / "Formats" / "I18next";

// The sorted map makes comparisons independent of the order of the project's files, and a file
// that was not taken in shows up as a missing path.
std::map<std::string, std::string> types_by_path(const CacheProject& project) {
    std::map<std::string, std::string> types;
    for (const auto& file : project.files()) {
        types[file->storage_path()] = file->file_project_type();
    }
    return types;
}

// The search goes on one character after a match, so overlapping matches count too: "aa" is found
// twice in "aaa".
std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

} // namespace

TEST_F(AutoTypeJsonTest, EachJsonKindGoesToItsReaderAndComesBackThroughItsWriter) {
    test::write_file(in("notes.txt"), "The harbour is calm this morning.\n");
    test::write_file(in("guide.md"), "# Getting started with the editor\n");
    test::write_file(
        in("mtool.json"),
        R"({"The harbour is calm this morning.": "The harbour is calm this morning."})");
    test::write_file(in("vnt.json"),
                     R"([{"name": "Ann", "message": "The harbour is calm this morning.",
                          "original": "kept apart from Paratranz by its message"}])");
    test::write_file(in("i18n.json"),
                     R"({"harbour": {"calm": "The harbour is calm this morning."}})");
    test::write_file(in("paratranz.json"),
                     R"([{"key": "k", "original": "The harbour is calm this morning."}])");
    // Valid JSON that fits none of the kinds, so it must be missing from the types below.
    test::write_file(in("numbers.json"), "[1, 2, 3]");
    // The stray brace on the second line follows two blanks, six characters of "tide" with its
    // quotes, a colon and a blank, which puts it in column 11.
    test::write_file(in("broken.json"), "{\"harbour\": \"calm\",\n  \"tide\": }");
    const auto project = read("AutoType");
    ASSERT_TRUE(project);
    EXPECT_EQ(types_by_path(*project),
              (std::map<std::string, std::string>{{"guide.md", "Md"},
                                                  {"i18n.json", "I18next"},
                                                  {"mtool.json", "Mtool"},
                                                  {"notes.txt", "Txt"},
                                                  {"paratranz.json", "Paratranz"},
                                                  {"vnt.json", "Vnt"}}));
    // The file that is not JSON is named once, with the place where it goes wrong.
    EXPECT_EQ(count_of(console.text(), "broken.json is not valid JSON (line 2, column 11)"), 1u)
        << console.text();

    // The message with a speaker is matched with the name in front, as "[Ann]The harbour...". On
    // writing, the prefix comes off again: the message gets the bare translation, and the name
    // stays "Ann" despite the "[アン]" given here.
    translate(*project, {{"The harbour is calm this morning.", "港は今朝おだやかだ。"},
                         {"[Ann]The harbour is calm this morning.", "[アン]港は今朝おだやかだ。"}});
    write(*project);
    EXPECT_EQ(read_text_file(out("notes_translated.txt")), "港は今朝おだやかだ。\n");
    // The name is the source text and stays; the translation replaces the value alone.
    EXPECT_EQ(read_text_file(out("mtool_translated.json")),
              R"({"The harbour is calm this morning.": "港は今朝おだやかだ。"})");
    EXPECT_EQ(read_text_file(out("i18n_translated.json")),
              R"({"harbour": {"calm": "港は今朝おだやかだ。"}})");
    // Compared as parsed JSON, so spacing is left open here, unlike for the two files above. The
    // "original" field of the source is not written back.
    EXPECT_EQ(Json::parse(read_text_file(out("vnt_translated.json"))),
              Json::parse(R"([{"name": "Ann", "message": "港は今朝おだやかだ。"}])"));
    // The source had two fields; the writer adds the translation and an empty context.
    EXPECT_EQ(Json::parse(read_text_file(out("paratranz_translated.json"))),
              Json::parse(R"([{"key": "k", "original": "The harbour is calm this morning.",
                               "translation": "港は今朝おだやかだ。", "context": ""}])"));
}

TEST_F(AutoTypeJsonTest, AFileThatIsNotJsonIsNamedAndTheReadGoesOn) {
    test::write_file(in("a.json"), R"({"menu": {"open": "Open the saved game"}})");
    // The brace on the second line closes the inner object and the outer one stays open, so the
    // error lies at the end of the text, one column after that brace.
    test::write_file(in("b.json"), "{\"menu\": {\"close\": \"Close the game\"\n}");
    const auto project = read("I18next");
    ASSERT_TRUE(project);
    EXPECT_EQ(types_by_path(*project), (std::map<std::string, std::string>{{"a.json", "I18next"}}));
    EXPECT_NE(console.text().find("b.json is not valid JSON (line 2, column 2)"), std::string::npos)
        << console.text();
    EXPECT_NE(console.text().find("the file is skipped"), std::string::npos);
}

TEST_F(AutoTypeJsonTest, MessageCataloguesKeepTheirKeysAndMtoolTablesStayTables) {
    // copy_file does not create missing directories, so the input folder has to exist first.
    std::filesystem::create_directories(in(""));
    std::filesystem::copy_file(CATALOGUES / "docusaurus-plugin-pwa-base.json", in("en.json"));
    std::filesystem::copy_file(CATALOGUES / "docusaurus-plugin-pwa-ja.json", in("ja.json"));
    // Camel-case keys are identifiers too.
    test::write_file(in("camel.json"), R"({"copyButton": "Copy", "title": "Settings"})");
    // Tables whose names are the source texts: untranslated (each value repeats its name),
    // or of single words that an identifier cannot be told from.
    test::write_file(in("untranslated.json"),
                     R"({"Potion_Small": "Potion_Small", "HP-Up": "HP-Up"})");
    test::write_file(in("words.json"), R"({"Yes": "はい", "No": "いいえ"})");
    // One name with blanks settles it for the whole file, although "menu.open" alone would pass
    // for a key.
    test::write_file(in("spaced.json"), R"({"menu.open": "Open", "Open the door.": "扉を開く"})");
    const auto project = read("AutoType");
    ASSERT_TRUE(project);
    EXPECT_EQ(types_by_path(*project),
              (std::map<std::string, std::string>{{"camel.json", "I18next"},
                                                  {"en.json", "I18next"},
                                                  {"ja.json", "I18next"},
                                                  {"spaced.json", "Mtool"},
                                                  {"untranslated.json", "Mtool"},
                                                  {"words.json", "Mtool"}}));

    // The values are what is translated; the program looks its texts up by the keys, which
    // come back as they were.
    translate(*project,
              {{"Refresh", "更新"}, {"New version available", "新しいバージョンがあります"}});
    write(*project);
    const Json source = Json::parse(read_text_file(in("en.json")));
    const Json written = Json::parse(read_text_file(out("en_translated.json")));
    // The loop moves two iterators but tests one, so the sizes have to match before it starts.
    ASSERT_EQ(written.size(), source.size());
    for (auto member = source.begin(), other = written.begin(); member != source.end();
         ++member, ++other) {
        EXPECT_EQ(other.key(), member.key());
    }
    EXPECT_EQ(written["theme.PwaReloadPopup.refreshButtonText"], "更新");
    EXPECT_EQ(written["theme.PwaReloadPopup.info"], "新しいバージョンがあります");
    // This text has no translation in the list above, so the source value is written in its place.
    EXPECT_EQ(written["theme.PwaReloadPopup.closeButtonAriaLabel"], "Close");
}
