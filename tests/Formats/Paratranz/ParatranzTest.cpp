/*
 * Reads Paratranz string lists, JSON arrays of entries, and checks which entries and members reach
 * the written file. Translations already in the file count as well as those set by the test.
 */
#include "FormatRoundTrip.h"

using namespace lirane;

using ParatranzTest = test::FormatRoundTrip;

TEST_F(ParatranzTest, EntriesKeepTheirTranslationKeyAndContextAndOnlyTranslatedOnesAreWritten) {
    test::write_file(in("strings.json"), R"([
  {"key": "intro.1", "original": "Welcome back to the harbour town.", "translation": "",
   "stage": 0, "context": null},
  {"key": "intro.2", "original": "The merchant sells fresh bread every morning.",
   "translation": "商人は毎朝焼きたてのパンを売っている。", "stage": 1, "context": "shop",
   "uid": 77},
  {"original": "Nobody remembers the old lighthouse keeper."},
  {"key": "year", "original": "2024", "translation": "", "stage": 0, "context": ""}
])");
    const auto project = read("Paratranz");
    ASSERT_TRUE(project);
    const auto items = items_of(*project);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0]->translation_status(), TranslationStatus::UNTRANSLATED);
    // The fallback "absent" tells a stored null from a missing context; the null has to be written
    // back as null.
    EXPECT_EQ(items[0]->get_extra("context", "absent"), Json(nullptr));
    EXPECT_EQ(items[1]->translation_status(), TranslationStatus::TRANSLATED);
    EXPECT_EQ(items[1]->translated_text(), "商人は毎朝焼きたてのパンを売っている。");
    // The third entry has no key at all, which reads as an empty one.
    EXPECT_EQ(items[2]->get_extra("key"), "");
    EXPECT_EQ(items[3]->translation_status(), TranslationStatus::EXCLUDED);

    translate(*project, {{"Welcome back to the harbour town.", "おかえりなさい、港町へ。"}});
    write(*project);
    // The third entry has no translation and the fourth is digits only, so both are left out. The
    // members stage and uid are not written either.
    const Json expected = Json::parse(R"([
  {"key": "intro.1", "original": "Welcome back to the harbour town.",
   "translation": "おかえりなさい、港町へ。", "context": null},
  {"key": "intro.2", "original": "The merchant sells fresh bread every morning.",
   "translation": "商人は毎朝焼きたてのパンを売っている。", "context": "shop"}
])");
    EXPECT_EQ(read_text_file(out("strings_translated.json")), dump_json(expected));
}

TEST_F(ParatranzTest, AnEntryThatIsNotAnObjectIsRefusedNamingIt) {
    // Entries are counted from 1 in the message, so the number at index 1 is named as entry 2.
    test::write_file(in("strings.json"), R"([{"original": "A fine morning."}, 3])");
    try {
        read("Paratranz");
        ADD_FAILURE() << "read";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(
            std::string(e.what()).find("strings.json is not a Paratranz string list: entry 2"),
            std::string::npos)
            << e.what();
    }
}
