#include "ModuleFolders/Cache/CacheReader.h"

#include "Base/TextFile.h"
#include "ModuleFolders/Cache/CacheMigration.h"

#include <simdjson.h>

namespace lirane {

namespace od = simdjson::ondemand;

namespace {

// Thrown by the strict decode when the document is not exactly in the written form; the
// lenient path then decides.
struct NotStrictForm {};

std::string_view require_string(od::value value) {
    std::string_view text;
    if (value.get_string().get(text) != simdjson::SUCCESS) {
        throw NotStrictForm{};
    }
    return text;
}

std::int64_t require_integer(od::value value) {
    std::int64_t number = 0;
    if (value.get_int64().get(number) != simdjson::SUCCESS) {
        throw NotStrictForm{};
    }
    return number;
}

double require_number(od::value value) {
    double number = 0;
    if (value.get_double().get(number) != simdjson::SUCCESS) {
        throw NotStrictForm{};
    }
    return number;
}

od::object require_object(od::value value) {
    od::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS) {
        throw NotStrictForm{};
    }
    return object;
}

od::array require_array(od::value value) {
    od::array array;
    if (value.get_array().get(array) != simdjson::SUCCESS) {
        throw NotStrictForm{};
    }
    return array;
}

bool is_null(od::value& value) {
    bool null = false;
    return value.is_null().get(null) == simdjson::SUCCESS && null;
}

// An extra map: empty in most records; otherwise its raw text goes through the general parser.
Json read_extra(od::value value) {
    auto object = require_object(value);
    std::string_view raw;
    if (object.raw_json().get(raw) != simdjson::SUCCESS) {
        throw NotStrictForm{};
    }
    return raw.size() <= 2 ? Json::object() : Json::parse(raw);
}

std::optional<LangCode> read_lang_code(od::value value) {
    if (is_null(value)) {
        return std::nullopt;
    }
    LangCode lang;
    std::size_t position = 0;
    for (auto element : require_array(value)) {
        od::value part = element.value();
        switch (position++) {
        case 0:
            lang.code = require_string(part);
            break;
        case 1:
            lang.confidence = require_number(part);
            break;
        case 2:
            for (auto other : require_array(part)) {
                lang.others.emplace_back(require_string(other.value()));
            }
            break;
        default:
            throw NotStrictForm{};
        }
    }
    if (position != 3) {
        throw NotStrictForm{};
    }
    return lang;
}

std::vector<LanguageStat> read_stats(od::value value) {
    std::vector<LanguageStat> stats;
    for (auto entry : require_array(value)) {
        LanguageStat stat;
        std::size_t position = 0;
        for (auto element : require_array(entry.value())) {
            od::value part = element.value();
            switch (position++) {
            case 0:
                stat.code = require_string(part);
                break;
            case 1:
                stat.count = require_integer(part);
                break;
            case 2:
                stat.confidence = require_number(part);
                break;
            default:
                throw NotStrictForm{};
            }
        }
        if (position != 3) {
            throw NotStrictForm{};
        }
        stats.push_back(std::move(stat));
    }
    return stats;
}

CacheItemPtr read_item(od::value value) {
    auto item = std::make_shared<CacheItem>();
    for (auto field : require_object(value)) {
        std::string_view key;
        if (field.unescaped_key().get(key) != simdjson::SUCCESS) {
            throw NotStrictForm{};
        }
        od::value v = field.value();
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
            if (!is_null(v)) {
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

CacheFilePtr read_file(od::value value) {
    auto file = std::make_shared<CacheFile>();
    for (auto field : require_object(value)) {
        std::string_view key;
        if (field.unescaped_key().get(key) != simdjson::SUCCESS) {
            throw NotStrictForm{};
        }
        od::value v = field.value();
        if (key == "storage_path") {
            file->set_storage_path(std::string(require_string(v)));
        } else if (key == "encoding") {
            file->set_encoding(std::string(require_string(v)));
        } else if (key == "file_project_type") {
            file->set_file_project_type(std::string(require_string(v)));
        } else if (key == "line_ending") {
            file->set_line_ending(std::string(require_string(v)));
        } else if (key == "items") {
            for (auto item : require_array(v)) {
                file->add_item(read_item(item.value()));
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

CacheProjectStatisticsPtr read_stats_data(od::value value) {
    auto stats = std::make_shared<CacheProjectStatistics>();
    for (auto field : require_object(value)) {
        std::string_view key;
        if (field.unescaped_key().get(key) != simdjson::SUCCESS) {
            throw NotStrictForm{};
        }
        od::value v = field.value();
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

CacheProjectPtr read_strict(const simdjson::padded_string& text) {
    od::parser parser;
    od::document document;
    if (parser.iterate(text).get(document) != simdjson::SUCCESS) {
        throw NotStrictForm{};
    }
    od::object root;
    if (document.get_object().get(root) != simdjson::SUCCESS) {
        throw NotStrictForm{};
    }
    auto project = std::make_shared<CacheProject>();
    for (auto field : root) {
        std::string_view key;
        if (field.unescaped_key().get(key) != simdjson::SUCCESS) {
            throw NotStrictForm{};
        }
        od::value v = field.value();
        if (key == "project_id") {
            project->set_project_id(std::string(require_string(v)));
        } else if (key == "project_type") {
            project->set_project_type(std::string(require_string(v)));
        } else if (key == "project_name") {
            project->set_project_name(std::string(require_string(v)));
        } else if (key == "stats_data") {
            if (!is_null(v)) {
                project->set_stats_data(read_stats_data(v));
            }
        } else if (key == "files") {
            for (auto entry : require_object(v)) {
                auto file = read_file(entry.value());
                project->add_file(std::move(file));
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
    // Content after the root object: the document still has a current location.
    const char* trailing = nullptr;
    if (document.current_location().get(trailing) == simdjson::SUCCESS) {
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

CacheProjectPtr read_cache_text(std::string_view text, const std::string& source_name) {
    try {
        const simdjson::padded_string padded(text);
        return read_strict(padded);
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

CacheProjectPtr read_cache_file(const std::filesystem::path& path) {
    std::string text;
    try {
        text = read_text_file(path);
    } catch (const std::exception& e) {
        throw CacheFormatError(e.what());
    }
    return read_cache_text(text, path.string());
}

} // namespace lirane
