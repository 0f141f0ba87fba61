/*
 * Takes a JSON list of dialogue entries through reading, translating and writing. Speakers are put
 * in brackets before the message, so that a translator sees who talks, and are taken off again
 * before the message is written back.
 */
#include "FormatRoundTrip.h"

using namespace lirane;

using VntTest = test::FormatRoundTrip;

TEST_F(VntTest, SpeakersTravelInBracketsAndComeBackAsTheyWere) {
    test::write_file(in("script.json"), R"([
  {"names": ["Alice", "Bob"], "message": "We should leave before the storm arrives."},
  {"name": "Carol", "message": "The bridge was washed away last night."},
  {"message": "A cold wind blows through the empty streets.", "name": ""},
  {"name": "Dave", "message": "Nobody knows where the old map went."}
])");
    const auto project = read("Vnt");
    ASSERT_TRUE(project);
    const auto items = items_of(*project);
    ASSERT_EQ(items.size(), 4u);
    // Two names give two brackets, in the order of the list. An empty name, as in the third entry,
    // gives none.
    EXPECT_EQ(items[0]->source_text(), "[Alice][Bob]We should leave before the storm arrives.");
    EXPECT_EQ(items[1]->source_text(), "[Carol]The bridge was washed away last night.");
    EXPECT_EQ(items[2]->source_text(), "A cold wind blows through the empty streets.");

    // The names in the entries stay Alice and Bob: the translated brackets are dropped together
    // with the blanks around them. Dave's line gets no translation and must come back without a
    // bracket.
    translate(*project,
              {{"[Alice][Bob]We should leave before the storm arrives.",
                "[アリス] [ボブ] 嵐が来る前に出発しよう。"},
               // The model dropped the opening bracket: the whole answer is the message.
               {"[Carol]The bridge was washed away last night.", "カロル]橋は昨夜流された。"},
               {"A cold wind blows through the empty streets.", "冷たい風が吹き抜ける。"}});
    write(*project);
    const Json expected = Json::parse(R"([
  {"names": ["Alice", "Bob"], "message": "嵐が来る前に出発しよう。"},
  {"name": "Carol", "message": "カロル]橋は昨夜流された。"},
  {"message": "冷たい風が吹き抜ける。"},
  {"name": "Dave", "message": "Nobody knows where the old map went."}
])");
    // The file is compared as text, so the layout of dump_json counts as well as the values.
    EXPECT_EQ(read_text_file(out("script_translated.json")), dump_json(expected));
}

TEST_F(VntTest, AnEntryWithoutAMessageIsRefusedNamingIt) {
    test::write_file(in("script.json"), R"([{"message": "Hello there."}, {"name": "Eve"}])");
    try {
        read("Vnt");
        ADD_FAILURE() << "read";
    } catch (const std::runtime_error& e) {
        // Entries count from 1. The first one is valid, but the file is refused as a whole.
        EXPECT_NE(std::string(e.what()).find("script.json is not a VNT dialogue list: entry 2"),
                  std::string::npos)
            << e.what();
    }
}
