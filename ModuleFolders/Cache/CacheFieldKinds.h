#pragma once

#include "ModuleFolders/Cache/CacheDictFields.h"
#include "ModuleFolders/Cache/CacheProject.h"
#include "ModuleFolders/Cache/JsonCursor.h"

#include <string>
#include <vector>

namespace lirane::cache_dict {

// Field kinds: for one type of value, the four ways a cache record's field is converted.
//   write(out, value)             the compact JSON text of the cache file
//   to_json(value, keep_nulls)    the value in to_dict (a null result is left out unless
//                                 nulls are kept)
//   from_json(value, json, where) the lenient reading rules; called for a non-null JSON value
//                                 only (a missing or null value leaves the field's default),
//                                 failures name `where`
//   read(cursor, value)           the fast path over the written form; anything else throws
//                                 JsonCursor::Unexpected so the lenient path takes over
// They are plain static functions, picked at compile time by the record's field list.

template <class Record>
void read_record(JsonCursor& cursor, Record& record);

// The text being written: items and statistics append to a string, files and the project to
// a ChunkedOutput that may hand a piece on after each item.
inline std::string& text_of(std::string& out) {
    return out;
}
inline std::string& text_of(ChunkedOutput& out) {
    return out.text();
}
inline void checkpoint(std::string&) {}
inline void checkpoint(ChunkedOutput& out) {
    out.checkpoint();
}

// An integer, or an enumeration stored as its number.
struct Integer {
    template <class Out, class Value>
    static void write(Out& out, Value value) {
        append_integer(text_of(out), static_cast<std::int64_t>(value));
    }
    template <class Value>
    static Json to_json(Value value, bool) {
        return static_cast<std::int64_t>(value);
    }
    template <class Value>
    static void from_json(Value& value, const Json& json, const std::string& where) {
        value = static_cast<Value>(to_integer_field(json, where));
    }
    template <class Value>
    static void read(JsonCursor& cursor, Value& value) {
        value = static_cast<Value>(cursor.read_integer());
    }
};

struct Number {
    template <class Out>
    static void write(Out& out, double value) {
        append_double(text_of(out), value);
    }
    static Json to_json(double value, bool) { return value; }
    static void from_json(double& value, const Json& json, const std::string& where) {
        value = to_number_field(json, where);
    }
    static void read(JsonCursor& cursor, double& value) { value = cursor.read_number(); }
};

struct Text {
    template <class Out>
    static void write(Out& out, const std::string& value) {
        append_string(text_of(out), value);
    }
    static Json to_json(const std::string& value, bool) { return value; }
    static void from_json(std::string& value, const Json& json, const std::string& where) {
        value = to_string_field(json, where);
    }
    static void read(JsonCursor& cursor, std::string& value) { value = cursor.read_string(); }
};

// The free per-format values of a record.
struct Extra {
    template <class Out>
    static void write(Out& out, const ExtraMap& extra) {
        extra.write_json(text_of(out));
    }
    static Json to_json(const ExtraMap& extra, bool) { return extra.to_json(); }
    static void from_json(ExtraMap& extra, const Json& json, const std::string& where);
    // Empty in most records; otherwise handed to the general JSON type.
    static void read(JsonCursor& cursor, ExtraMap& extra);
};

// An item's language detection result: null, a [code, confidence, [codes...]] triple, or an
// irregular value kept as a file held it.
struct LangCodeValue {
    // Inline: written once per item, in the writer's hottest loop.
    template <class Out>
    static void write(Out& out, const StoredLangCode& lang) {
        auto& text = text_of(out);
        if (lang.irregular) {
            append_json(text, *lang.irregular);
        } else if (lang.typed) {
            text += '[';
            append_string(text, lang.typed->code);
            text += ',';
            append_double(text, lang.typed->confidence);
            text += ",[";
            for (std::size_t i = 0; i < lang.typed->others.size(); ++i) {
                if (i > 0) {
                    text += ',';
                }
                append_string(text, lang.typed->others[i]);
            }
            text += "]]";
        } else {
            text += "null";
        }
    }
    static Json to_json(const StoredLangCode& lang, bool) { return lang.to_json(); }
    static void from_json(StoredLangCode& lang, const Json& json, const std::string&) {
        lang = StoredLangCode::from_json(json);
    }
    static void read(JsonCursor& cursor, StoredLangCode& lang);
};

// A file's language counts: a list of [code, count, confidence] triples.
struct LanguageStats {
    template <class Out>
    static void write(Out& out, const std::vector<LanguageStat>& stats) {
        write_text(text_of(out), stats);
    }
    static Json to_json(const std::vector<LanguageStat>& stats, bool);
    static void from_json(std::vector<LanguageStat>& stats, const Json& json,
                          const std::string& where);
    static void read(JsonCursor& cursor, std::vector<LanguageStat>& stats);

private:
    static void write_text(std::string& out, const std::vector<LanguageStat>& stats);
};

// A file's items, each a record of its own; the output may hand a piece on after each.
struct ItemList {
    template <class Out>
    static void write(Out& out, const std::vector<CacheItemPtr>& items) {
        auto& text = text_of(out);
        text += '[';
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0) {
                text += ',';
            }
            items[i]->write_json(text);
            checkpoint(out);
        }
        text += ']';
    }
    static Json to_json(const std::vector<CacheItemPtr>& items, bool keep_nulls);
    static void from_json(std::vector<CacheItemPtr>& items, const Json& json,
                          const std::string& where);
    static void read(JsonCursor& cursor, std::vector<CacheItemPtr>& items) {
        items.clear();
        cursor.for_each_element([&] {
            auto item = std::make_shared<CacheItem>();
            read_record(cursor, *item);
            items.push_back(std::move(item));
        });
    }
};

// The project's statistics record, null before the first task.
struct Statistics {
    template <class Out>
    static void write(Out& out, const CacheProjectStatisticsPtr& stats) {
        if (stats) {
            stats->write_json(text_of(out));
        } else {
            text_of(out) += "null";
        }
    }
    static Json to_json(const CacheProjectStatisticsPtr& stats, bool) {
        return stats ? stats->to_dict() : Json();
    }
    static void from_json(CacheProjectStatisticsPtr& stats, const Json& json,
                          const std::string& where) {
        stats = CacheProjectStatistics::from_dict(json, where);
    }
    static void read(JsonCursor& cursor, CacheProjectStatisticsPtr& stats) {
        if (cursor.consume_null()) {
            stats.reset();
            return;
        }
        stats = std::make_shared<CacheProjectStatistics>();
        read_record(cursor, *stats);
    }
};

// The project's files, an object keyed by storage path. Its value is the project itself:
// files go in through add_file, which keeps the path lookup and replaces a file of the same
// path. A file record without a storage path takes its key.
struct FileMap {
    template <class Out>
    static void write(Out& out, const CacheProject& project) {
        const auto files = project.files();
        text_of(out) += '{';
        for (std::size_t i = 0; i < files.size(); ++i) {
            auto& text = text_of(out);
            if (i > 0) {
                text += ',';
            }
            append_string(text, files[i]->storage_path());
            text += ':';
            files[i]->write_json(out);
        }
        text_of(out) += '}';
    }
    static Json to_json(const CacheProject& project, bool keep_nulls);
    static void from_json(CacheProject& project, const Json& json, const std::string& where);
    static void read(JsonCursor& cursor, CacheProject& project) {
        cursor.for_each_member([&](std::string_view storage_key) {
            auto file = std::make_shared<CacheFile>();
            read_record(cursor, *file);
            add_file(project, std::move(file), storage_key);
        });
    }

private:
    static void add_file(CacheProject& project, CacheFilePtr file, std::string_view key);
};

// A reserved field with no value behind it: always written as null; whatever a file holds
// there is ignored by the lenient rules.
struct AlwaysNull {
    template <class Out, class Record>
    static void write(Out& out, const Record&) {
        text_of(out) += "null";
    }
    template <class Record>
    static Json to_json(const Record&, bool) {
        return nullptr;
    }
    template <class Record>
    static void from_json(Record&, const Json&, const std::string&) {}
    template <class Record>
    static void read(JsonCursor& cursor, Record&) {
        if (!cursor.consume_null()) {
            throw JsonCursor::Unexpected{};
        }
    }
};

} // namespace lirane::cache_dict
