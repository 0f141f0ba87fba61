#include "ModuleFolders/Cache/CacheReader.h"

#include "Base/TextFile.h"
#include "ModuleFolders/Cache/CacheMigration.h"
#include "ModuleFolders/Cache/JsonCursor.h"

#include <simdjson.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace lirane {

namespace {

// The fast path reads the form the program writes straight into records with a cursor over
// the text; anything it does not expect makes it give up, and the general parser with the
// lenient rules takes over.
using NotStrictForm = JsonCursor::Unexpected;

// An extra map: empty in most records; otherwise it is handed to the general JSON type.
Json read_extra(JsonCursor& cursor) {
    const auto raw = cursor.read_raw_value();
    if (raw.empty() || raw.front() != '{') {
        throw NotStrictForm{};
    }
    return raw == "{}" ? Json::object() : Json::parse(raw);
}

std::optional<LangCode> read_lang_code(JsonCursor& cursor) {
    if (cursor.consume_null()) {
        return std::nullopt;
    }
    cursor.expect('[');
    LangCode lang;
    lang.code = cursor.read_string();
    cursor.expect(',');
    lang.confidence = cursor.read_number();
    cursor.expect(',');
    cursor.for_each_element([&] { lang.others.push_back(cursor.read_string()); });
    cursor.expect(']');
    return lang;
}

std::vector<LanguageStat> read_stats(JsonCursor& cursor) {
    std::vector<LanguageStat> stats;
    cursor.for_each_element([&] {
        LanguageStat stat;
        cursor.expect('[');
        stat.code = cursor.read_string();
        cursor.expect(',');
        stat.count = cursor.read_integer();
        cursor.expect(',');
        stat.confidence = cursor.read_number();
        cursor.expect(']');
        stats.push_back(std::move(stat));
    });
    return stats;
}

CacheItemPtr read_item(JsonCursor& cursor) {
    auto item = std::make_shared<CacheItem>();
    // Nobody else can see the item yet; one scope instead of a lock per field.
    auto scope = item->atomic_scope();
    cursor.for_each_member([&](std::string_view key) {
        if (key == "text_index") {
            item->set_text_index(cursor.read_integer());
        } else if (key == "translation_status") {
            item->set_translation_status(static_cast<TranslationStatus>(cursor.read_integer()));
        } else if (key == "model") {
            item->set_model(cursor.read_string());
        } else if (key == "source_text") {
            item->set_source_text(cursor.read_string());
        } else if (key == "translated_text") {
            item->set_translated_text(cursor.read_string());
        } else if (key == "polished_text") {
            item->set_polished_text(cursor.read_string());
        } else if (key == "text_to_detect") {
            if (!cursor.consume_null()) {
                throw NotStrictForm{};
            }
        } else if (key == "lang_code") {
            item->set_lang_code(read_lang_code(cursor));
        } else if (key == "extra") {
            item->set_extra_map(read_extra(cursor));
        } else {
            throw NotStrictForm{};
        }
    });
    return item;
}

CacheFilePtr read_file(JsonCursor& cursor) {
    auto file = std::make_shared<CacheFile>();
    cursor.for_each_member([&](std::string_view key) {
        if (key == "storage_path") {
            file->set_storage_path(cursor.read_string());
        } else if (key == "encoding") {
            file->set_encoding(cursor.read_string());
        } else if (key == "file_project_type") {
            file->set_file_project_type(cursor.read_string());
        } else if (key == "line_ending") {
            file->set_line_ending(cursor.read_string());
        } else if (key == "items") {
            cursor.for_each_element([&] { file->add_item(read_item(cursor)); });
        } else if (key == "language_stats") {
            file->set_language_stats(read_stats(cursor));
        } else if (key == "lc_language_stats") {
            file->set_lc_language_stats(read_stats(cursor));
        } else if (key == "extra") {
            file->set_extra_map(read_extra(cursor));
        } else {
            throw NotStrictForm{};
        }
    });
    return file;
}

CacheProjectStatisticsPtr read_stats_data(JsonCursor& cursor) {
    auto stats = std::make_shared<CacheProjectStatistics>();
    cursor.for_each_member([&](std::string_view key) {
        if (key == "total_requests") {
            stats->total_requests = cursor.read_integer();
        } else if (key == "error_requests") {
            stats->error_requests = cursor.read_integer();
        } else if (key == "start_time") {
            stats->start_time = cursor.read_number();
        } else if (key == "total_line") {
            stats->total_line = cursor.read_integer();
        } else if (key == "line") {
            stats->line = cursor.read_integer();
        } else if (key == "token") {
            stats->token = cursor.read_integer();
        } else if (key == "total_completion_tokens") {
            stats->total_completion_tokens = cursor.read_integer();
        } else if (key == "time") {
            stats->time = cursor.read_number();
        } else {
            throw NotStrictForm{};
        }
    });
    return stats;
}

CacheProjectPtr read_strict(std::string_view text) {
    // Checked once for the whole text, so the cursor can take string bytes as they are.
    if (!simdjson::validate_utf8(text.data(), text.size())) {
        throw NotStrictForm{};
    }
    JsonCursor cursor(text);
    auto project = std::make_shared<CacheProject>();
    cursor.for_each_member([&](std::string_view key) {
        if (key == "project_id") {
            project->set_project_id(cursor.read_string());
        } else if (key == "project_type") {
            project->set_project_type(cursor.read_string());
        } else if (key == "project_name") {
            project->set_project_name(cursor.read_string());
        } else if (key == "stats_data") {
            if (!cursor.consume_null()) {
                project->set_stats_data(read_stats_data(cursor));
            }
        } else if (key == "files") {
            cursor.for_each_member([&](std::string_view storage_key) {
                auto file = read_file(cursor);
                // The map key is the storage path; a file record without one takes it, as
                // the lenient decoder does.
                if (file->storage_path().empty()) {
                    file->set_storage_path(std::string(storage_key));
                }
                project->add_file(std::move(file));
            });
        } else if (key == "detected_encoding") {
            project->set_detected_encoding(cursor.read_string());
        } else if (key == "detected_line_ending") {
            project->set_detected_line_ending(cursor.read_string());
        } else if (key == "extra") {
            project->set_extra_map(read_extra(cursor));
        } else {
            throw NotStrictForm{};
        }
    });
    if (!cursor.at_end()) {
        throw NotStrictForm{};
    }
    return project;
}

} // namespace

CacheProjectPtr project_from_json(const Json& document, const std::string& source_name) {
    if (document.is_object()) {
        return CacheProject::from_dict(document, source_name);
    }
    if (document.is_array()) {
        return migrate_old_cache(document, source_name);
    }
    throw CacheFormatError(source_name +
                           ": expected a project object or an old-format list, found " +
                           document.type_name());
}

CacheProjectPtr read_written_form(std::string_view text) {
    try {
        return read_strict(text);
    } catch (const NotStrictForm&) {
    } catch (const Json::exception&) {
    }
    return nullptr;
}

CacheProjectPtr read_cache_text(std::string_view text, const std::string& source_name) {
    if (auto project = read_written_form(text)) {
        return project;
    }
    try {
        return project_from_json(parse_json(text, source_name), source_name);
    } catch (const JsonSyntaxError& e) {
        throw CacheFormatError(e.what());
    }
}

CacheProjectPtr read_cache_file(const std::filesystem::path& path) {
    CacheProjectPtr project;
    {
        FileBytes file;
        try {
            file = read_file_bytes(path);
        } catch (const std::runtime_error& e) {
            throw CacheFormatError(e.what());
        }
        project = read_cache_text(file.text(), path.string());
    }
#ifdef __GLIBC__
    // The file's text is free now; hand it back to the system instead of keeping it in the
    // heap for the rest of the process's life.
    malloc_trim(0);
#endif
    return project;
}

} // namespace lirane
