#include "ModuleFolders/Cache/CacheReader.h"
#include "ModuleFolders/Cache/CacheRecordJson.h"

#include <gtest/gtest.h>

using namespace lirane;

namespace {

// Every field of every record kind set to something other than its default.
CacheProjectPtr populated_project() {
    auto item = std::make_shared<CacheItem>(7, "src \"q\"\n\\ 凛");
    item->set_translation_status(TranslationStatus::POLISHED);
    item->set_model("m");
    item->set_translated_text("tr");
    item->set_polished_text("po");
    item->set_lang_code(LangCode{"ja", 0.98, {"zh", "ko"}});
    item->set_extra("speaker", "凛");

    auto file = std::make_shared<CacheFile>("dir/a.txt");
    file->set_encoding("shift_jis");
    file->set_file_project_type("Txt");
    file->set_line_ending("\r");
    file->add_item(item);
    file->set_language_stats({{"ja", 2, 0.97}});
    file->set_lc_language_stats({{"en", 1, 0.5}});
    file->set_extra("bom", true);

    auto stats = std::make_shared<CacheProjectStatistics>();
    stats->total_requests = 3;
    stats->error_requests = 1;
    stats->start_time = 1700000000.25;
    stats->total_line = 10;
    stats->line = 4;
    stats->token = 900;
    stats->total_completion_tokens = 300;
    stats->time = 12.0;

    auto project = std::make_shared<CacheProject>();
    project->set_project_id("p-7");
    project->set_project_type("AutoType");
    project->set_project_name("Sample");
    project->set_stats_data(stats);
    project->add_file(file);
    project->set_detected_encoding("gbk");
    project->set_detected_line_ending("\r\n");
    project->set_extra("note", Json::array({1, nullptr}));
    return project;
}

// A project with one file of one item, every field at its default except the storage path
// and the line ending (which depends on the platform).
CacheProjectPtr default_project() {
    auto file = std::make_shared<CacheFile>("b");
    file->set_line_ending("\n");
    file->add_item(std::make_shared<CacheItem>());
    auto project = std::make_shared<CacheProject>();
    project->add_file(file);
    return project;
}

// Each record kind: its declared field names and where its record sits in a project's JSON.
struct RecordKind {
    const char* name;
    std::vector<std::string_view> fields;
    Json& (*in)(Json& project);
    Json defaults;
};

template <class Record>
std::vector<std::string_view> declared_fields() {
    const auto names = cache_dict::field_names<Record>();
    return {names.begin(), names.end()};
}

std::vector<RecordKind> record_kinds() {
    return {
        {"project", declared_fields<CacheProject>(), [](Json& p) -> Json& { return p; },
         CacheProject().to_dict(true)},
        {"statistics", declared_fields<CacheProjectStatistics>(),
         [](Json& p) -> Json& { return p["stats_data"]; }, CacheProjectStatistics().to_dict()},
        {"file", declared_fields<CacheFile>(),
         [](Json& p) -> Json& { return p["files"]["dir/a.txt"]; }, CacheFile().to_dict(true)},
        {"item", declared_fields<CacheItem>(),
         [](Json& p) -> Json& { return p["files"]["dir/a.txt"]["items"][0]; },
         CacheItem().to_dict(true)},
    };
}

} // namespace

// The bytes of the cache file are what earlier versions wrote and read: field order, number
// forms and escapes must not change.
TEST(CacheSchema, WrittenBytesStayAsTheyAre) {
    EXPECT_EQ(
        populated_project()->to_json(),
        R"({"project_id":"p-7","project_type":"AutoType","project_name":"Sample","stats_data":{"total_requests":3,"error_requests":1,"start_time":1700000000.25,"total_line":10,"line":4,"token":900,"total_completion_tokens":300,"time":12.0},"files":{"dir/a.txt":{"storage_path":"dir/a.txt","encoding":"shift_jis","file_project_type":"Txt","line_ending":"\r","items":[{"text_index":7,"translation_status":2,"model":"m","source_text":"src \"q\"\n\\ 凛","translated_text":"tr","polished_text":"po","text_to_detect":null,"lang_code":["ja",0.98,["zh","ko"]],"extra":{"speaker":"凛"}}],"language_stats":[["ja",2,0.97]],"lc_language_stats":[["en",1,0.5]],"extra":{"bom":true}}},"detected_encoding":"gbk","detected_line_ending":"\r\n","extra":{"note":[1,null]}})");
    EXPECT_EQ(
        default_project()->to_json(),
        R"({"project_id":"","project_type":"","project_name":"","stats_data":null,"files":{"b":{"storage_path":"b","encoding":"utf-8","file_project_type":"","line_ending":"\n","items":[{"text_index":0,"translation_status":0,"model":"","source_text":"","translated_text":"","polished_text":"","text_to_detect":null,"lang_code":null,"extra":{}}],"language_stats":[],"lc_language_stats":[],"extra":{}}},"detected_encoding":"utf-8","detected_line_ending":"\n","extra":{}})");
    EXPECT_EQ(
        default_project()->to_dict().dump(),
        R"({"project_id":"","project_type":"","project_name":"","files":{"b":{"storage_path":"b","encoding":"utf-8","file_project_type":"","line_ending":"\n","items":[{"text_index":0,"translation_status":0,"model":"","source_text":"","translated_text":"","polished_text":"","extra":{}}],"language_stats":[],"lc_language_stats":[],"extra":{}}},"detected_encoding":"utf-8","detected_line_ending":"\n","extra":{}})")
        << "to_dict leaves out null fields unless asked to keep them";
}

// Numbers are written with the shortest digits that read back the same, laid out as Python's
// json module writes floats (the expected texts are Python's repr of each value).
TEST(CacheSchema, NumbersAreWrittenAsPythonWritesThem) {
    const std::pair<double, const char*> cases[] = {
        {0.97, "0.97"},
        {1700000000.25, "1700000000.25"},
        {0.1 + 0.2, "0.30000000000000004"},
        {100000.0, "100000.0"},
        {1e15, "1000000000000000.0"},
        {1e16, "1e+16"},
        {123456789012345680.0, "1.2345678901234568e+17"},
        {0.0001, "0.0001"},
        {1e-05, "1e-05"},
        {-0.0, "-0.0"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
    };
    for (const auto& [value, expected] : cases) {
        std::string written;
        cache_dict::append_double(written, value);
        EXPECT_EQ(written, expected);
    }
}

// Every declared field, set to a value other than its default, survives both round trips:
// the cache file through the fast reader, and to_dict through the lenient from_dict. The
// writer and to_dict agree field by field, in the declared order.
TEST(CacheSchema, EveryDeclaredFieldRoundTripsThroughBothReaders) {
    const auto project = populated_project();
    const auto text = project->to_json();
    const auto fast = read_written_form(text);
    ASSERT_NE(fast, nullptr) << "the fast reader takes what the writer writes";
    auto expected = project->to_dict(true);
    auto written = Json::parse(text);
    auto fast_dict = fast->to_dict(true);
    auto lenient_dict = CacheProject::from_dict(expected)->to_dict(true);
    EXPECT_EQ(written, expected);

    for (auto& kind : record_kinds()) {
        SCOPED_TRACE(kind.name);
        std::vector<std::string> written_keys;
        for (const auto& [key, value] : kind.in(written).items()) {
            written_keys.push_back(key);
        }
        EXPECT_EQ(written_keys, std::vector<std::string>(kind.fields.begin(), kind.fields.end()))
            << "every field written, in the declared order";
        for (const auto field : kind.fields) {
            const std::string name(field);
            SCOPED_TRACE(name);
            const auto& value = kind.in(expected)[name];
            if (name != "text_to_detect") { // reserved: always null
                EXPECT_NE(value, kind.defaults[name])
                    << "populated_project() must give this field a value other than its default";
            }
            EXPECT_EQ(kind.in(fast_dict)[name], value) << "write_json -> fast reader";
            EXPECT_EQ(kind.in(lenient_dict)[name], value) << "to_dict -> from_dict";
        }
    }
}

// The lenient rules: a null or missing field takes the default of a new record, for every
// declared field of every record kind.
TEST(CacheSchema, NullOrMissingFieldsTakeTheirDefaults) {
    const auto populated = populated_project()->to_dict(true);
    for (const bool erase : {false, true}) {
        for (auto& kind : record_kinds()) {
            for (const auto field : kind.fields) {
                const std::string name(field);
                if (name == "start_time") { // its default is the time the record is made
                    continue;
                }
                SCOPED_TRACE(std::string(kind.name) + "/" + name + (erase ? " missing" : " null"));
                auto dict = populated;
                if (erase) {
                    kind.in(dict).erase(name);
                } else {
                    kind.in(dict)[name] = nullptr;
                }
                if (name == "files") {
                    EXPECT_EQ(CacheProject::from_dict(dict)->file_count(), 0u);
                    continue; // the other kinds live inside the files
                }
                auto read = CacheProject::from_dict(dict)->to_dict(true);
                // A file record without a storage path takes its key in the project.
                const auto expected =
                    name == "storage_path" ? Json("dir/a.txt") : kind.defaults[name];
                EXPECT_EQ(kind.in(read)[name], expected);
            }
        }
    }
}
