/*
 * Reads MTool text tables, JSON objects that map a source text to its translation, and checks what
 * is written back. One table goes through reading, translating and writing twice, first with its
 * source file present and then without it. A file that is not such an object must be refused with
 * its name in the message.
 */
#include "FormatRoundTrip.h"

using namespace lirane;
namespace fs = std::filesystem;

namespace {

// Two-space layout and an escape that a fresh writer would not produce.
const std::string TABLE =
    "{\n"
    "  \"The village is quiet tonight.\": \"The village is quiet tonight.\",\n"
    "  \"Press \\u0022Start\\u0022 to begin the journey.\": \"Press "
    "\\\"Start\\\" to begin the journey.\",\n"
    "  \"You found a rusty old sword.\": \"You found a rusty old sword.\",\n"
    "  \"12345\": \"12345\"\n"
    "}\n";

using MtoolTest = test::FormatRoundTrip;

} // namespace

TEST_F(MtoolTest, TranslatedTextsReplaceTheirValuesAndTheOthersLeaveTheTable) {
    test::write_file(in("table.json"), TABLE);
    const auto project = read("Mtool");
    ASSERT_TRUE(project);
    const auto items = items_of(*project);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[1]->source_text(), "Press \"Start\" to begin the journey.");
    EXPECT_EQ(items[1]->translated_text(), "Press \"Start\" to begin the journey.");
    EXPECT_EQ(items[0]->translation_status(), TranslationStatus::UNTRANSLATED);
    EXPECT_EQ(items[3]->translation_status(), TranslationStatus::EXCLUDED); // digits only

    translate(*project,
              {{"The village is quiet tonight.", "村は今夜静かだ。"},
               {"Press \"Start\" to begin the journey.", "「スタート」を押して旅を始めよう。"}});
    write(*project);
    // The source's layout and its escaped member names stay; untranslated and excluded texts
    // are left out.
    EXPECT_EQ(read_text_file(out("table_translated.json")),
              "{\n"
              "  \"The village is quiet tonight.\": \"村は今夜静かだ。\",\n"
              "  \"Press \\u0022Start\\u0022 to begin the journey.\": "
              "\"「スタート」を押して旅を始めよう。\"\n"
              "}\n");

    // Without its source the table is written in the program's own JSON form.
    fs::remove(in("table.json"));
    write(*project);
    EXPECT_EQ(read_text_file(out("table_translated.json")),
              dump_json(Json{{"The village is quiet tonight.", "村は今夜静かだ。"},
                             {"Press \"Start\" to begin the journey.",
                              "「スタート」を押して旅を始めよう。"}}));
}

TEST_F(MtoolTest, AFileOfAnotherShapeIsRefusedNamingIt) {
    test::write_file(in("list.json"), R"(["The village is quiet tonight."])");
    try {
        read("Mtool");
        // Reached when read does not throw; without it a silently accepted file would pass the
        // test.
        ADD_FAILURE() << "read";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("list.json is not an MTool text table"),
                  std::string::npos)
            << e.what();
    }
}
