/*
 * Converts the harder field values of cache records between memory, the general JSON type and the
 * compact cache text. Reading has two routes: the read functions walk a cursor over exactly the
 * written form and throw on anything else, while the from_json functions take a parsed value and
 * apply the lenient rules, naming the failing place. Containers are built entry by entry, and
 * nested items and files are handed to their own record conversions. Files reach the project only
 * through add_file, on both routes.
 */
#include "ModuleFolders/Cache/CacheFieldKinds.h"

#include "ModuleFolders/Cache/CacheRecordJson.h"

namespace lirane::cache_dict {

// Anything but an object is refused before extra is touched, so a failed call leaves the old
// values in place.
void Extra::from_json(ExtraMap& extra, const Json& json, const std::string& where) {
    if (!json.is_object()) {
        throw CacheFormatError(where + ": expected an object, found " + json.type_name());
    }
    extra.assign(json);
}

void Extra::read(JsonCursor& cursor, ExtraMap& extra) {
    extra.clear();
    cursor.for_each_member([&](std::string_view key) {
        // Taking the raw text first moves the outer cursor past the whole value; a second cursor
        // then decodes just that piece. The first character settles the kind: "abc" starts with a
        // quote and goes in as text, 12 or {"a":1} goes to the general parser.
        const auto raw = cursor.read_raw_value();
        if (!raw.empty() && raw.front() == '"') {
            // Texts, nearly all extras, go in without a JSON value being built for them.
            extra.set_text(key, JsonCursor(raw).read_string());
        } else {
            extra.set_value(key, Json::parse(raw));
        }
    });
}

// Reads null or a full triple: ["en",0.9,["de"]] gives code en, confidence 0.9 and one other, de.
// A shorter array such as ["en",0.9] fails at the second comma, and the lenient rules then keep it
// as an irregular value.
void LangCodeValue::read(JsonCursor& cursor, StoredLangCode& lang) {
    lang.irregular.reset();
    if (cursor.consume_null()) {
        lang.typed.reset();
        return;
    }
    cursor.expect('[');
    LangCode typed;
    typed.code = cursor.read_string();
    cursor.expect(',');
    typed.confidence = cursor.read_number();
    cursor.expect(',');
    // The element loop consumes the inner list's own brackets, so the expect after it closes the
    // outer triple.
    cursor.for_each_element([&] { typed.others.push_back(cursor.read_string()); });
    cursor.expect(']');
    lang.typed = std::make_unique<LangCode>(std::move(typed));
}

Json LanguageStats::to_json(const std::vector<LanguageStat>& stats, bool) {
    Json list = Json::array();
    for (const auto& stat : stats) {
        list.push_back(Json::array({stat.code, stat.count, stat.confidence}));
    }
    return list;
}

// Must produce the form that read accepts, without spaces and in the same order. Two entries come
// out as [["en",12,0.5],["de",3,1.0]], and an empty list as [].
void LanguageStats::write_text(std::string& out, const std::vector<LanguageStat>& stats) {
    out += '[';
    for (std::size_t i = 0; i < stats.size(); ++i) {
        out += i > 0 ? ",[" : "[";
        append_string(out, stats[i].code);
        out += ',';
        append_integer(out, stats[i].count);
        out += ',';
        append_double(out, stats[i].confidence);
        out += ']';
    }
    out += ']';
}

// Each entry needs exactly three parts, but their types are lenient: [null,"12",1] gives an empty
// code, count 12 and confidence 1.0. A bad second entry is reported as where/1, and the entries
// before it are already in stats by then.
void LanguageStats::from_json(std::vector<LanguageStat>& stats, const Json& json,
                              const std::string& where) {
    if (!json.is_array()) {
        throw CacheFormatError(where + ": expected a list, found " + json.type_name());
    }
    stats.clear();
    for (std::size_t i = 0; i < json.size(); ++i) {
        const auto& entry = json[i];
        const auto at = path_of(where, std::to_string(i));
        if (!entry.is_array() || entry.size() != 3) {
            throw CacheFormatError(at + ": expected [code, count, confidence]");
        }
        stats.push_back({to_string_field(entry[0], at), to_integer_field(entry[1], at),
                         to_number_field(entry[2], at)});
    }
}

void LanguageStats::read(JsonCursor& cursor, std::vector<LanguageStat>& stats) {
    stats.clear();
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
}

Json ItemList::to_json(const std::vector<CacheItemPtr>& items, bool keep_nulls) {
    Json list = Json::array();
    for (const auto& item : items) {
        list.push_back(item->to_dict(keep_nulls));
    }
    return list;
}

void ItemList::from_json(std::vector<CacheItemPtr>& items, const Json& json,
                         const std::string& where) {
    if (!json.is_array()) {
        throw CacheFormatError(where + ": expected a list, found " + json.type_name());
    }
    items.clear();
    items.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        items.push_back(CacheItem::from_dict(json[i], path_of(where, std::to_string(i))));
    }
}

Json FileMap::to_json(const CacheProject& project, bool keep_nulls) {
    Json files = Json::object();
    for (const auto& file : project.files()) {
        files[file->storage_path()] = file->to_dict(keep_nulls);
    }
    return files;
}

// Adds to whatever files the project already holds; nothing is cleared first.
void FileMap::from_json(CacheProject& project, const Json& json, const std::string& where) {
    if (!json.is_object()) {
        throw CacheFormatError(where + ": expected an object, found " + json.type_name());
    }
    for (const auto& [key, value] : json.items()) {
        add_file(project, CacheFile::from_dict(value, path_of(where, key)), key);
    }
}

void FileMap::add_file(CacheProject& project, CacheFilePtr file, std::string_view key) {
    // The key has to be filled in before the project gets the file, because the project looks
    // files up by their path.
    if (file->storage_path().empty()) {
        file->set_storage_path(std::string(key));
    }
    project.add_file(std::move(file));
}

} // namespace lirane::cache_dict
