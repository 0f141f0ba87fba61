#include "ModuleFolders/Cache/CacheReader.h"

#include "Base/TextFile.h"
#include "ModuleFolders/Cache/CacheMigration.h"

#include <simdjson.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace lirane {

namespace dom = simdjson::dom;

namespace {

// Thrown by the strict decode when the document is not exactly in the written form; the
// lenient path then decides. The DOM parser is used (not on-demand) because it picks the
// fastest instruction set of the machine at run time.
struct NotStrictForm {};

template <class T>
T require(simdjson::simdjson_result<T> result) {
    T value{};
    if (std::move(result).get(value) != simdjson::SUCCESS) {
        throw NotStrictForm{};
    }
    return value;
}

std::string_view require_string(dom::element value) {
    return require(value.get_string());
}
std::int64_t require_integer(dom::element value) {
    return require(value.get_int64());
}
double require_number(dom::element value) {
    return require(value.get_double());
}
dom::object require_object(dom::element value) {
    return require(value.get_object());
}
dom::array require_array(dom::element value) {
    return require(value.get_array());
}

// An extra map: empty in most records; otherwise it is handed to the general JSON type.
Json read_extra(dom::element value) {
    const auto object = require_object(value);
    return object.size() == 0 ? Json::object() : Json::parse(simdjson::minify(object));
}

std::optional<LangCode> read_lang_code(dom::element value) {
    if (value.is_null()) {
        return std::nullopt;
    }
    const auto array = require_array(value);
    if (array.size() != 3) {
        throw NotStrictForm{};
    }
    LangCode lang{std::string(require_string(array.at(0))), require_number(array.at(1)), {}};
    for (const auto other : require_array(array.at(2))) {
        lang.others.emplace_back(require_string(other));
    }
    return lang;
}

std::vector<LanguageStat> read_stats(dom::element value) {
    std::vector<LanguageStat> stats;
    for (const auto entry : require_array(value)) {
        const auto triple = require_array(entry);
        if (triple.size() != 3) {
            throw NotStrictForm{};
        }
        stats.push_back({std::string(require_string(triple.at(0))), require_integer(triple.at(1)),
                         require_number(triple.at(2))});
    }
    return stats;
}

CacheItemPtr read_item(dom::element value) {
    auto item = std::make_shared<CacheItem>();
    // Nobody else can see the item yet; one scope instead of a lock per field.
    auto scope = item->atomic_scope();
    for (const auto [key, v] : require_object(value)) {
        if (key == "text_index") {
            item->set_text_index(require_integer(v));
        } else if (key == "translation_status") {
            item->set_translation_status(static_cast<TranslationStatus>(require_integer(v)));
        } else if (key == "model") {
            item->set_model(std::string(require_string(v)));
        } else if (key == "source_text") {
            item->set_source_text(std::string(require_string(v)));
        } else if (key == "translated_text") {
            item->set_translated_text(std::string(require_string(v)));
        } else if (key == "polished_text") {
            item->set_polished_text(std::string(require_string(v)));
        } else if (key == "text_to_detect") {
            if (!v.is_null()) {
                throw NotStrictForm{};
            }
        } else if (key == "lang_code") {
            item->set_lang_code(read_lang_code(v));
        } else if (key == "extra") {
            item->set_extra_map(read_extra(v));
        } else {
            throw NotStrictForm{};
        }
    }
    return item;
}

CacheFilePtr read_file(dom::element value) {
    auto file = std::make_shared<CacheFile>();
    for (const auto [key, v] : require_object(value)) {
        if (key == "storage_path") {
            file->set_storage_path(std::string(require_string(v)));
        } else if (key == "encoding") {
            file->set_encoding(std::string(require_string(v)));
        } else if (key == "file_project_type") {
            file->set_file_project_type(std::string(require_string(v)));
        } else if (key == "line_ending") {
            file->set_line_ending(std::string(require_string(v)));
        } else if (key == "items") {
            for (const auto item : require_array(v)) {
                file->add_item(read_item(item));
            }
        } else if (key == "language_stats") {
            file->set_language_stats(read_stats(v));
        } else if (key == "lc_language_stats") {
            file->set_lc_language_stats(read_stats(v));
        } else if (key == "extra") {
            file->set_extra_map(read_extra(v));
        } else {
            throw NotStrictForm{};
        }
    }
    return file;
}

CacheProjectStatisticsPtr read_stats_data(dom::element value) {
    auto stats = std::make_shared<CacheProjectStatistics>();
    for (const auto [key, v] : require_object(value)) {
        if (key == "total_requests") {
            stats->total_requests = require_integer(v);
        } else if (key == "error_requests") {
            stats->error_requests = require_integer(v);
        } else if (key == "start_time") {
            stats->start_time = require_number(v);
        } else if (key == "total_line") {
            stats->total_line = require_integer(v);
        } else if (key == "line") {
            stats->line = require_integer(v);
        } else if (key == "token") {
            stats->token = require_integer(v);
        } else if (key == "total_completion_tokens") {
            stats->total_completion_tokens = require_integer(v);
        } else if (key == "time") {
            stats->time = require_number(v);
        } else {
            throw NotStrictForm{};
        }
    }
    return stats;
}

// `padded` says that the text is followed by simdjson's padding, so it needs no copy.
CacheProjectPtr read_strict(std::string_view text, bool padded) {
    dom::parser parser;
    dom::element root;
    if (parser.parse(text.data(), text.size(), !padded).get(root) != simdjson::SUCCESS) {
        throw NotStrictForm{};
    }
    auto project = std::make_shared<CacheProject>();
    for (const auto [key, v] : require_object(root)) {
        if (key == "project_id") {
            project->set_project_id(std::string(require_string(v)));
        } else if (key == "project_type") {
            project->set_project_type(std::string(require_string(v)));
        } else if (key == "project_name") {
            project->set_project_name(std::string(require_string(v)));
        } else if (key == "stats_data") {
            if (!v.is_null()) {
                project->set_stats_data(read_stats_data(v));
            }
        } else if (key == "files") {
            for (const auto [path, file] : require_object(v)) {
                project->add_file(read_file(file));
            }
        } else if (key == "detected_encoding") {
            project->set_detected_encoding(std::string(require_string(v)));
        } else if (key == "detected_line_ending") {
            project->set_detected_line_ending(std::string(require_string(v)));
        } else if (key == "extra") {
            project->set_extra_map(read_extra(v));
        } else {
            throw NotStrictForm{};
        }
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

namespace {

// The parser's buffers (several times the file's size) are free once a project is built;
// hand them back to the system instead of keeping them in the heap for the process's life.
void release_freed_memory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

CacheProjectPtr read_cache(std::string_view text, bool padded, const std::string& source_name) {
    try {
        auto project = read_strict(text, padded);
        release_freed_memory();
        return project;
    } catch (const NotStrictForm&) {
    } catch (const simdjson::simdjson_error&) {
    } catch (const Json::exception&) {
    }
    try {
        return project_from_json(parse_json(text, source_name), source_name);
    } catch (const JsonSyntaxError& e) {
        throw CacheFormatError(e.what());
    }
}

} // namespace

CacheProjectPtr read_cache_text(std::string_view text, const std::string& source_name) {
    return read_cache(text, false, source_name);
}

CacheProjectPtr read_cache_file(const std::filesystem::path& path) {
    // Read straight into a padded buffer: the parser then works on it without a copy.
    simdjson::padded_string text;
    if (simdjson::padded_string::load(path.string()).get(text) != simdjson::SUCCESS) {
        std::error_code ec;
        throw CacheFormatError(std::filesystem::exists(path, ec)
                                   ? "could not read " + path.string()
                                   : path.string() + " does not exist");
    }
    return read_cache(std::string_view(text), true, path.string());
}

} // namespace lirane
