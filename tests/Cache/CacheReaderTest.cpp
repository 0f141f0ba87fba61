/*
 * Checks that cache text turns into the same project whichever way it is read. read_written_form
 * is the fast path and returns null for text it declines, project_from_json applies the lenient
 * rules to parsed JSON, and read_cache_text must give the general result or throw
 * CacheFormatError. The tests pass written, irregular, old-format and damaged texts through these
 * functions and compare the projects by to_dict(true). A change to one path therefore has to be
 * matched in the other.
 */
#include "ModuleFolders/Cache/CacheReader.h"

#include <gtest/gtest.h>

#include <random>

using namespace lirane;

namespace {

// Fills the project with values that are easy to lose on the way: quotes, backslashes, line breaks
// and tabs, an emoji outside the basic plane, and extra data on both file and item. The second
// item sets nothing beyond index and source, so defaults make the round trip too. The fast path
// tests use the same project as their starting text.
CacheProjectPtr sample_project() {
    auto project = std::make_shared<CacheProject>();
    project->set_project_type("AutoType");
    project->set_project_name("Sample");
    auto stats = std::make_shared<CacheProjectStatistics>();
    stats->total_line = 3;
    stats->line = 1;
    // The fraction .25 has an exact binary form, so the value can be compared after the round trip
    // without rounding.
    stats->start_time = 1700000000.25;
    project->set_stats_data(stats);
    auto file = std::make_shared<CacheFile>("chapter/01.txt");
    file->set_file_project_type("Txt");
    file->set_language_stats({{"ja", 2, 0.97}});
    file->set_extra("bom", true);
    auto first = std::make_shared<CacheItem>(1, "「こんにちは」\n\"quoted\" \\C[2] tab\t");
    first->set_lang_code(LangCode{"ja", 0.98, {"zh"}});
    first->set_translated_text("“你好”");
    first->set_translation_status(TranslationStatus::TRANSLATED);
    first->set_model("gpt");
    first->set_extra("speaker", Json{{"name", "凛"}, {"line", 3}});
    file->add_item(first);
    file->add_item(std::make_shared<CacheItem>(2, "二行目 😀"));
    project->add_file(file);
    return project;
}

} // namespace

TEST(CacheReader, WrittenFormReadsBackByBothPathsToTheSameProject) {
    const auto project = sample_project();
    const auto text = project->to_json();
    const auto strict = read_cache_text(text, "cache.json");
    const auto lenient = project_from_json(Json::parse(text), "cache.json");
    EXPECT_EQ(strict->to_dict(true), project->to_dict(true));
    EXPECT_EQ(lenient->to_dict(true), project->to_dict(true));
    // Writing the project that was read must give back the same bytes, which is stricter than
    // equal content: member order and number format have to hold as well.
    EXPECT_EQ(strict->to_json(), text);
    EXPECT_NE(text.find("「こんにちは」"), std::string::npos) << "non-ASCII written as itself";
    EXPECT_EQ(Json::parse(text), project->to_dict(true)) << "the writer agrees with to_dict";
}

TEST(CacheReader, LenientRulesForNullsUnknownKeysAndIrregularLangCodes) {
    const auto text = R"({"project_type": "Txt", "surprise": 1,
        "files": {"a.txt": {"storage_path": "a.txt", "items": [
            {"text_index": 1, "source_text": "s", "translated_text": null, "unknown": [1],
             "lang_code": ["en", 0.4]},
            {"text_index": "2", "source_text": 42, "translation_status": 1.0}]}}})";
    const auto project = read_cache_text(text, "cache.json");
    const auto items = project->get_file("a.txt")->items();
    // A null text is read as an empty one, so later code needs no separate case for it.
    EXPECT_EQ(items[0]->translated_text(), "");
    // A language code normally has three parts. This one has two, so it is kept as the plain array
    // instead of being rejected or padded.
    EXPECT_EQ(items[0]->lang_code(), Json::array({"en", 0.4}));
    // Values of the wrong type are converted where the meaning is clear: "2" becomes the index 2,
    // the number 42 becomes the text "42", and 1.0 is accepted as a status.
    EXPECT_EQ(items[1]->text_index(), 2);
    EXPECT_EQ(items[1]->source_text(), "42");
    EXPECT_EQ(items[1]->translation_status(), TranslationStatus::TRANSLATED);
    const auto rewritten = project->to_json();
    // Unknown keys are tolerated when reading but not carried along, so they disappear with the
    // next save.
    EXPECT_EQ(rewritten.find("surprise"), std::string::npos);
    EXPECT_EQ(rewritten.find("unknown"), std::string::npos);
}

TEST(CacheReader, BadInputNamesTheFileAndThePlace) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Each expected text is matched as a part of the message, so it can stop early, as it does for
    // the cut text whose column is left open. The place is given as keys and indexes joined by
    // slashes. In "not json" the n could still begin null, so the error is at the o, column 2.
    const Case cases[] = {
        {"not json", "cache.json is not valid JSON (line 1, column 2)"},
        {R"({"files": {"a": {"items": [{"text_index": 1, "source_te)",
         "cache.json is not valid JSON (line 1"},
        {R"({"files": {"a": {"language_stats": [["ja", 2]]}}})",
         "cache.json/files/a/language_stats/0: expected [code, count, confidence]"},
        {R"({"files": {"a": {"items": [{"source_text": {"x": 1}}]}}})",
         "cache.json/files/a/items/0/source_text: expected a text, found object"},
        {R"({"files": [1, 2]})", "cache.json/files: expected an object, found array"},
        {R"("just a string")", "cache.json: expected a project object"},
    };
    for (const auto& c : cases) {
        try {
            read_cache_text(c.text, "cache.json");
            // Reached only if the reader accepted the bad text; without it such a case would pass
            // unnoticed.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const CacheFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
                << "got: " << e.what() << "\nexpected: " << c.expected;
        }
    }
}

TEST(CacheReader, OldListFormatIsMigrated) {
    // The first element describes the project and the rest are items in one flat list, each naming
    // its file by storage_path.
    const auto text = R"([
        {"project_id": "p1", "project_type": "Srt", "file_encoding": "gbk", "line_ending": "\r\n",
         "data": {"total_line": 3, "line": 2}},
        {"text_index": 1, "source_text": "a", "storage_path": "x.srt", "file_name": "x.srt",
         "subtitle_title": "Title", "start": "00:01", "empty": null},
        {"text_index": 2, "source_text": "b", "storage_path": "y/z.srt", "file_project_type": "Vtt"},
        {"text_index": 3, "source_text": "c", "storage_path": "x.srt", "top_text": "top"}
    ])";
    const auto project = read_cache_text(text, "old.json");
    EXPECT_EQ(project->project_id(), "p1");
    EXPECT_EQ(project->detected_encoding(), "gbk");
    EXPECT_EQ(project->detected_line_ending(), "\r\n");
    EXPECT_EQ(project->stats_data()->line, 2);

    const auto files = project->files();
    // Items are grouped by path in order of first appearance: 1 and 3 go to x.srt although 2,
    // which belongs to y/z.srt, stands between them.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0]->storage_path(), "x.srt");
    // The items of x.srt name no type, so the file takes the project's, while y/z.srt keeps the
    // one its item brings.
    EXPECT_EQ(files[0]->file_project_type(), "Srt");
    // These two members move up to the file even though they come from different items, the title
    // from item 1 and the top text from item 3.
    EXPECT_EQ(files[0]->extra(), (Json{{"subtitle_title", "Title"}, {"top_text", "top"}}));
    EXPECT_EQ(files[0]->item_count(), 2u);
    // Members without a field of their own stay with the item as extra data. The null member and
    // file_name are dropped.
    EXPECT_EQ(files[0]->items()[0]->extra(), (Json{{"storage_path", "x.srt"}, {"start", "00:01"}}));
    EXPECT_EQ(files[1]->storage_path(), "y/z.srt");
    EXPECT_EQ(files[1]->file_project_type(), "Vtt");
}

// The fast path reads the written form straight into records. Whatever it accepts must give
// exactly what the general parser with the lenient rules gives, and whatever that parser
// refuses the fast path must refuse too.
TEST(CacheReader, FastPathAgreesWithTheGeneralParser) {
    const auto written = sample_project()->to_json();
    // Wraps the given members in a project with one file and one item, so that a case differs from
    // the others only in that item.
    const auto item = [](const std::string& members) {
        return R"({"project_type": "Txt", "files": {"a.txt": {"storage_path": "a.txt",
            "file_project_type": "Txt", "items": [{)" +
               members + "}]}}}";
    };
    // Puts 300 arrays around a single number. The fast path must decline such depth rather than
    // follow it down.
    std::string deep_extra = "1";
    for (int i = 0; i < 300; ++i) {
        deep_extra = "[" + deep_extra + "]";
    }
    struct Case {
        std::string name;
        std::string text;
        bool fast; // the fast path is expected to take it
    };
    // A false does not mean the text is bad. The general parser still accepts some of these, such
    // as 1.0 for an index or an unknown member, and then read_cache_text has to deliver its
    // result; others, such as a leading zero, are refused by both.
    const Case cases[] = {
        {"written form", written, true},
        {"indented", Json::parse(written).dump(4), true},
        {"escapes",
         item(
             R"("text_index": 1, "source_text": "q\" b\\ s\/ \b\f\n\r\t \u00e9\u4e2d\u0000 \ud83d\ude00")"),
         true},
        {"members in another order, nested extra",
         item(R"("extra": {"a": [1, {"b": null}], "c": "\u00e9"}, "source_text": "x",
                 "lang_code": ["ja", 1, []], "text_index": -3)"),
         true},
        {"exponent", item(R"("text_index": 2, "lang_code": ["en", 9.7e-1, ["fr", "de"]])"), true},
        {"same file twice",
         R"({"files": {"a": {"storage_path": "a", "items": [{"text_index": 1}]},
                       "a": {"storage_path": "a", "items": [{"text_index": 2}]}}})",
         true},
        // Records without a storage path are filed under their key by both decoders.
        {"files without storage paths",
         R"({"files": {"a.txt": {"items": [{"text_index": 1, "source_text": "one"}]},
                       "b/c.txt": {"items": [{"text_index": 2, "source_text": "two"}]},
                       "d.txt": {"storage_path": "", "items": [{"text_index": 3}]}}})",
         true},
        {"fraction where an integer belongs", item(R"("text_index": 1.0)"), false},
        {"text where a number belongs", item(R"("translation_status": "1")"), false},
        {"unknown member", item(R"("text_index": 1, "speaker": "A")"), false},
        {"unknown member named like the next field and more",
         item(R"("text_index": 1, "translation_status_note": 1)"), false},
        {"extra nested deeper than the fast path follows",
         item(R"("text_index": 1, "extra": {"deep": )" + deep_extra + "}"), false},
        {"lone surrogate", item(R"("source_text": "\ud800x")"), false},
        {"control character", item("\"source_text\": \"a\tb\""), false},
        {"invalid UTF-8", item("\"source_text\": \"\xff\""), false},
        {"leading zero", item(R"("text_index": 01)"), false},
        {"unknown escape", item(R"("source_text": "\q")"), false},
        {"trailing text", written + " x", false},
        {"cut short", written.substr(0, written.size() / 2), false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fast = read_written_form(c.text);
        // Checked apart from the content, because a fast path that declined everything would still
        // agree with the general parser.
        EXPECT_EQ(fast != nullptr, c.fast);
        try {
            const auto general = project_from_json(parse_json(c.text, "cache.json"), "cache.json");
            if (fast) {
                EXPECT_EQ(fast->to_dict(true), general->to_dict(true));
                EXPECT_EQ(fast->count_items(), general->count_items()) << "no item is lost";
            }
            EXPECT_EQ(read_cache_text(c.text, "cache.json")->to_dict(true), general->to_dict(true));
        } catch (const std::exception& e) {
            // When the general parser throws, the fast path must have declined the text too, and
            // the combined reader must report it as a CacheFormatError.
            EXPECT_EQ(fast, nullptr) << "the general parser refuses it: " << e.what();
            EXPECT_THROW(read_cache_text(c.text, "cache.json"), CacheFormatError);
        }
    }
}

// Damaged copies of a written file: the fast path must never read out of bounds, and must
// either give what the general parser gives or leave the text to it.
TEST(CacheReader, FastPathOnDamagedTextsAgreesOrStepsAside) {
    const auto written = sample_project()->to_json();
    // Mostly characters that carry meaning in JSON, so a single change can break or shift the
    // structure. The bytes 80 and ff are not valid UTF-8 where they land between plain characters.
    // The x after ff also ends the hex escape, which would otherwise take in the 9.
    const std::string replacements = "\"\\{}[],:0-e.un \x80\xffx9";
    // The seed is fixed and the generator's sequence is set by the standard, so a failing round
    // comes back on the next run.
    std::mt19937 random(11);
    int taken = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text = written;
        // Makes one to three changes, each at a place chosen in the text as the earlier ones left
        // it.
        for (int change = 1 + static_cast<int>(random() % 3); change > 0; --change) {
            const auto at = random() % text.size();
            switch (random() % 3) {
            case 0:
                text[at] = replacements[random() % replacements.size()];
                break;
            case 1:
                text.erase(at, 1);
                break;
            default:
                // Cuts off everything after the chosen place, like a file whose end was never
                // written.
                text.resize(at + 1);
            }
        }
        const auto fast = read_written_form(text);
        if (!fast) {
            // Declining is a valid answer for damaged text, so only accepted texts are compared.
            continue;
        }
        ++taken;
        try {
            const auto general = project_from_json(parse_json(text, "cache.json"), "cache.json");
            ASSERT_EQ(fast->to_dict(true), general->to_dict(true)) << text;
        } catch (const std::exception& e) {
            // Stops at the first such text and prints it, so it can be added to the fixed cases
            // above.
            FAIL() << "the fast path took a text the general parser refuses (" << e.what()
                   << "): " << text;
        }
    }
    // If every damaged text were declined, the loop would have compared nothing and the test would
    // show nothing.
    EXPECT_GT(taken, 0) << "some damage (inside a text, say) leaves valid JSON";
}
