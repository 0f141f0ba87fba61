/*
 * Exercises the in-memory cache records from the bottom up: single items with their text, extras
 * and language code, then files that look items up, then a project that holds files. Items, files
 * and projects are shared through pointers, so a change made through one handle is seen through
 * the project that holds it. Most tests build records with the item helper, act on them, and
 * compare either the JSON form or plain values. The last test runs two threads against one item to
 * check that a scope guards several fields together.
 */
#include "ModuleFolders/Cache/CacheProject.h"

#include <gtest/gtest.h>

#include <thread>

using namespace lirane;

namespace {

// Leaves both translated and polished text empty by default, which is the state final_text treats
// as not there.
CacheItemPtr item(std::int64_t index, std::string source, std::string translated = "",
                  std::string polished = "") {
    auto made = std::make_shared<CacheItem>(index, std::move(source));
    made->set_translated_text(std::move(translated));
    made->set_polished_text(std::move(polished));
    return made;
}

} // namespace

TEST(CacheItem, FinalTextPrefersPolishedThenTranslatedThenSource) {
    EXPECT_EQ(item(1, "src", "tr", "po")->final_text(), "po");
    EXPECT_EQ(item(1, "src", "tr", "")->final_text(), "tr");
    EXPECT_EQ(item(1, "src")->final_text(), "src");
}

TEST(CacheItem, ExtrasIgnoreNullAndRequireNamesTheMissingKey) {
    auto made = item(1, "x");
    made->set_extra("speaker", "Alice");
    // Setting null is ignored and does not erase: the earlier value must still be there on the
    // next line.
    made->set_extra("speaker", nullptr);
    EXPECT_EQ(made->get_extra("speaker"), "Alice");
    EXPECT_EQ(made->get_extra("absent", 5), 5);
    EXPECT_THROW(made->require_extra("absent"), std::out_of_range);
    EXPECT_EQ(made->to_dict()["extra"], (Json{{"speaker", "Alice"}}));
}

// Extras are packed into one block per record; they must still behave as the ordered JSON
// object the cache file holds: a replaced value keeps its place, nulls a file held stay.
TEST(CacheItem, ExtrasBehaveAsAnOrderedObject) {
    ExtraMap map;
    map.set("time", "00:01");
    map.set("names", Json::array({"A", "B"}));
    map.set_text("number", "7");
    // A default string_view has a null data pointer as well as zero length, so this covers storing
    // a text without any bytes behind it.
    map.set_text("empty", std::string_view());
    map.erase("empty");
    // Replacing "time" must not move it behind "names" and "number"; the comparison with the
    // dumped text below depends on that order.
    map.set("time", "00:02");
    const Json expected = {{"time", "00:02"}, {"names", {"A", "B"}}, {"number", "7"}};
    EXPECT_EQ(map.to_json(), expected);
    std::string written;
    map.write_json(written);
    EXPECT_EQ(written, expected.dump());

    // Starts non-empty to show that append_text adds to the buffer, and that a failed call leaves
    // it as it was: only the "7" is added.
    std::string out = ">";
    EXPECT_TRUE(map.append_text(out, "number"));
    EXPECT_FALSE(map.append_text(out, "names")) << "not a text";
    EXPECT_FALSE(map.append_text(out, "absent"));
    EXPECT_EQ(out, ">7");

    // Taken before the erasures, so the later check against the full content proves that the copy
    // has its own storage.
    const ExtraMap copy = map;
    map.erase("names");
    EXPECT_EQ(map.to_json(), (Json{{"time", "00:02"}, {"number", "7"}}));
    map.erase("time");
    map.erase("number");
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(copy.to_json(), expected);

    // Unlike set_extra on an item, assign keeps a null. The key then counts as present, so get
    // returns the null and not the fallback 5.
    map.assign(Json{{"kept", nullptr}, {"ratio", 1.5}, {"名", "凛"}});
    EXPECT_EQ(map.to_json(), (Json{{"kept", nullptr}, {"ratio", 1.5}, {"名", "凛"}}));
    EXPECT_TRUE(map.contains("kept"));
    EXPECT_EQ(map.get("kept", 5), nullptr);
}

// Each byte that starts no well-formed UTF-8 sequence becomes U+FFFD, so the cache file stays
// valid JSON; the text around it keeps its escapes and its characters.
TEST(CacheItem, BrokenUtf8IsWrittenAsReplacementCharacters) {
    std::string written;
    // The cut-off pair E3 81 gives two replacement characters, one per byte. F0 gives one, and the
    // well-formed E3 81 82 right after it must survive. FF gives one more, while the quote, tab
    // and 1B become JSON escapes.
    item(1, "a\"\xE3\x81 \xF0\xE3\x81\x82\t\xFF\x1b\xC3\xA9")->write_json(written);
    const std::string expected = "\"source_text\":\"a\\\"\xEF\xBF\xBD\xEF\xBF\xBD \xEF\xBF\xBD"
                                 "\xE3\x81\x82\\t\xEF\xBF\xBD\\u001b\xC3\xA9\"";
    EXPECT_NE(written.find(expected), std::string::npos) << written;
}

TEST(CacheItem, LangCodeDefaultAndIrregularValues) {
    auto made = item(1, "x");
    EXPECT_EQ(made->get_lang_code(), std::nullopt);
    EXPECT_EQ(made->get_lang_code("ja"), (LangCode{"ja", 1.0, {}}));
    EXPECT_FALSE(made->to_dict().contains("lang_code")) << "nulls are left out by default";
    EXPECT_TRUE(made->to_dict(true)["lang_code"].is_null());

    // Only two elements, without the list of other languages. The raw form is handed back
    // unchanged, while get_lang_code fills the third part with an empty list and ignores its "ja"
    // default.
    made->set_lang_code_json(Json::array({"en", 0.5}));
    EXPECT_EQ(made->lang_code(), Json::array({"en", 0.5})) << "kept as it was read";
    EXPECT_EQ(made->get_lang_code("ja"), (LangCode{"en", 0.5, {}}));

    made->set_lang_code(LangCode{"zh", 0.9, {"ja"}});
    EXPECT_EQ(made->lang_code(), Json::array({"zh", 0.9, Json::array({"ja"})}));
}

TEST(CacheFile, GetItemFindsItemsAddedAfterTheLookupWasBuilt) {
    CacheFile file("dir/a.txt");
    file.add_item(item(5, "five"));
    // The first lookup happens before the second item is added, so a lookup table built here would
    // be out of date unless add_item or get_item accounts for it.
    EXPECT_EQ(file.get_item(5)->source_text(), "five");
    file.add_item(item(9, "nine"));
    EXPECT_EQ(file.get_item(9)->source_text(), "nine");
    // index_of gives the position within the file, not the text index: item 9 was added second, so
    // it is at 1.
    EXPECT_EQ(file.index_of(9), 1u);
    EXPECT_THROW(file.get_item(7), std::out_of_range);
    EXPECT_EQ(file.file_name(), "a.txt");
}

TEST(CacheProject, FilesKeepOrderReplaceInPlaceAndIterateByType) {
    CacheProject project;
    auto txt = std::make_shared<CacheFile>("b.txt");
    txt->set_file_project_type("Txt");
    txt->add_item(item(1, "t1"));
    txt->add_item(item(2, "t2"));
    auto srt = std::make_shared<CacheFile>("a.srt");
    srt->set_file_project_type("Srt");
    srt->add_item(item(3, "s1"));
    project.add_file(txt);
    project.add_file(srt);

    auto replacement = std::make_shared<CacheFile>("b.txt");
    replacement->set_file_project_type("Txt");
    replacement->add_item(item(4, "t-new"));
    // Same path as the first file, so it takes over that slot: t1 and t2 disappear, and "t-new"
    // still comes before "s1" in the walk below.
    project.add_file(replacement);

    std::vector<std::string> seen;
    project.items_iter(
        [&](const CacheFilePtr&, const CacheItemPtr& i) { seen.push_back(i->source_text()); });
    EXPECT_EQ(seen, (std::vector<std::string>{"t-new", "s1"}));
    seen.clear();
    project.items_iter(
        [&](const CacheFilePtr&, const CacheItemPtr& i) { seen.push_back(i->source_text()); },
        {"Srt"});
    EXPECT_EQ(seen, (std::vector<std::string>{"s1"}));
    EXPECT_EQ(project.file_project_types(), (std::set<std::string>{"Srt", "Txt"}));
    EXPECT_EQ(project.get_file("missing"), nullptr);

    // Changed through the test's own pointer; the project sees it because it holds the same item.
    // The two items counted next are "t-new" and "s1".
    srt->items()[0]->set_translation_status(TranslationStatus::TRANSLATED);
    EXPECT_EQ(project.count_items(), 2u);
    EXPECT_EQ(project.count_items(TranslationStatus::TRANSLATED), 1u);
}

TEST(CacheItem, AtomicScopeKeepsSeveralFieldsConsistentAcrossThreads) {
    auto shared = item(1, "x");
    std::atomic<bool> torn{false};
    {
        // Both threads are joined when the enclosing block ends, so torn is read only after the
        // last comparison. The setters run while the scope is held, so it must let its own thread
        // through.
        std::jthread writer([&] {
            for (int i = 0; i < 20000; ++i) {
                auto scope = shared->atomic_scope();
                shared->set_translated_text(std::to_string(i));
                shared->set_model("m" + std::to_string(i));
            }
        });
        std::jthread reader([&] {
            for (int i = 0; i < 20000; ++i) {
                auto scope = shared->atomic_scope();
                // Before the first write both fields are empty, and "m" plus an empty text differs
                // from the empty model. The second condition keeps that starting state from
                // counting as torn.
                if ("m" + shared->translated_text() != shared->model() &&
                    !shared->model().empty()) {
                    torn = true;
                }
            }
        });
    }
    EXPECT_FALSE(torn);
}
