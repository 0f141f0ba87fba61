#include "ModuleFolders/Cache/CacheFile.h"

#include "ModuleFolders/Cache/CacheDictFields.h"

#include <filesystem>

namespace lirane {

using namespace cache_dict;

namespace {

Json stats_to_json(const std::vector<LanguageStat>& stats) {
    Json list = Json::array();
    for (const auto& stat : stats) {
        list.push_back(Json::array({stat.code, stat.count, stat.confidence}));
    }
    return list;
}

void write_stats(std::string& out, const std::vector<LanguageStat>& stats) {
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

std::vector<LanguageStat> stats_from_json(const Json& value, const std::string& where) {
    std::vector<LanguageStat> stats;
    if (value.is_null()) {
        return stats;
    }
    if (!value.is_array()) {
        throw CacheFormatError(where + ": expected a list, found " + value.type_name());
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto& entry = value[i];
        const auto at = path_of(where, std::to_string(i));
        if (!entry.is_array() || entry.size() != 3) {
            throw CacheFormatError(at + ": expected [code, count, confidence]");
        }
        stats.push_back({to_string_field(entry[0], at), to_integer_field(entry[1], at),
                         to_number_field(entry[2], at)});
    }
    return stats;
}

} // namespace

CacheFile::CacheFile(std::string storage_path) : storage_path_(std::move(storage_path)) {}

std::string CacheFile::storage_path() const {
    auto lock = atomic_scope();
    return storage_path_;
}
void CacheFile::set_storage_path(std::string path) {
    auto lock = atomic_scope();
    storage_path_ = std::move(path);
}
std::string CacheFile::file_name() const {
    return std::filesystem::path(storage_path()).filename().string();
}
std::string CacheFile::encoding() const {
    auto lock = atomic_scope();
    return encoding_;
}
void CacheFile::set_encoding(std::string encoding) {
    auto lock = atomic_scope();
    encoding_ = std::move(encoding);
}
std::string CacheFile::file_project_type() const {
    auto lock = atomic_scope();
    return file_project_type_;
}
void CacheFile::set_file_project_type(std::string type) {
    auto lock = atomic_scope();
    file_project_type_ = std::move(type);
}
std::string CacheFile::line_ending() const {
    auto lock = atomic_scope();
    return line_ending_;
}
void CacheFile::set_line_ending(std::string line_ending) {
    auto lock = atomic_scope();
    line_ending_ = std::move(line_ending);
}

std::vector<CacheItemPtr> CacheFile::items() const {
    auto lock = atomic_scope();
    return items_;
}
std::size_t CacheFile::item_count() const {
    auto lock = atomic_scope();
    return items_.size();
}

void CacheFile::add_item(CacheItemPtr item) {
    auto lock = atomic_scope();
    items_.push_back(std::move(item));
    index_.reset();
}

const std::unordered_map<std::int64_t, std::size_t>& CacheFile::index_lookup() const {
    if (!index_) {
        index_ = std::make_unique<std::unordered_map<std::int64_t, std::size_t>>();
        index_->reserve(items_.size());
        for (std::size_t i = 0; i < items_.size(); ++i) {
            index_->emplace(items_[i]->text_index(), i); // the first item of an index wins
        }
    }
    return *index_;
}

std::size_t CacheFile::index_of(std::int64_t text_index) const {
    auto lock = atomic_scope();
    const auto& lookup = index_lookup();
    const auto found = lookup.find(text_index);
    if (found == lookup.end()) {
        throw std::out_of_range("no item with text index " + std::to_string(text_index) + " in " +
                                storage_path_);
    }
    return found->second;
}

CacheItemPtr CacheFile::get_item(std::int64_t text_index) const {
    auto lock = atomic_scope();
    return items_[index_of(text_index)];
}

std::vector<LanguageStat> CacheFile::language_stats() const {
    auto lock = atomic_scope();
    return language_stats_;
}
void CacheFile::set_language_stats(std::vector<LanguageStat> stats) {
    auto lock = atomic_scope();
    language_stats_ = std::move(stats);
}
std::vector<LanguageStat> CacheFile::lc_language_stats() const {
    auto lock = atomic_scope();
    return lc_language_stats_;
}
void CacheFile::set_lc_language_stats(std::vector<LanguageStat> stats) {
    auto lock = atomic_scope();
    lc_language_stats_ = std::move(stats);
}

Json CacheFile::to_dict(bool keep_nulls) const {
    auto lock = atomic_scope();
    Json dict = Json::object();
    dict["storage_path"] = storage_path_;
    dict["encoding"] = encoding_;
    dict["file_project_type"] = file_project_type_;
    dict["line_ending"] = line_ending_;
    Json items = Json::array();
    for (const auto& item : items_) {
        items.push_back(item->to_dict(keep_nulls));
    }
    dict["items"] = std::move(items);
    dict["language_stats"] = stats_to_json(language_stats_);
    dict["lc_language_stats"] = stats_to_json(lc_language_stats_);
    dict["extra"] = extra_.to_json();
    return dict;
}

void CacheFile::write_json(ChunkedOutput& output) const {
    auto lock = atomic_scope();
    auto& out = output.text();
    out += "{\"storage_path\":";
    append_string(out, storage_path_);
    out += ",\"encoding\":";
    append_string(out, encoding_);
    out += ",\"file_project_type\":";
    append_string(out, file_project_type_);
    out += ",\"line_ending\":";
    append_string(out, line_ending_);
    out += ",\"items\":[";
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        items_[i]->write_json(out);
        output.checkpoint();
    }
    out += "],\"language_stats\":";
    write_stats(out, language_stats_);
    out += ",\"lc_language_stats\":";
    write_stats(out, lc_language_stats_);
    out += ",\"extra\":";
    extra_.write_json(out);
    out += '}';
}

std::shared_ptr<CacheFile> CacheFile::from_dict(const Json& dict, const std::string& where) {
    if (!dict.is_object()) {
        throw CacheFormatError(where + ": expected an object, found " + dict.type_name());
    }
    auto file = std::make_shared<CacheFile>();
    file->storage_path_ =
        to_string_field(member(dict, "storage_path"), path_of(where, "storage_path"));
    if (const auto& value = member(dict, "encoding"); !value.is_null()) {
        file->encoding_ = to_string_field(value, path_of(where, "encoding"));
    }
    file->file_project_type_ =
        to_string_field(member(dict, "file_project_type"), path_of(where, "file_project_type"));
    if (const auto& value = member(dict, "line_ending"); !value.is_null()) {
        file->line_ending_ = to_string_field(value, path_of(where, "line_ending"));
    }
    const auto& items = member(dict, "items");
    if (!items.is_null() && !items.is_array()) {
        throw CacheFormatError(path_of(where, "items") + ": expected a list, found " +
                               items.type_name());
    }
    if (items.is_array()) {
        file->items_.reserve(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            file->items_.push_back(CacheItem::from_dict(
                items[i], path_of(path_of(where, "items"), std::to_string(i))));
        }
    }
    file->language_stats_ =
        stats_from_json(member(dict, "language_stats"), path_of(where, "language_stats"));
    file->lc_language_stats_ =
        stats_from_json(member(dict, "lc_language_stats"), path_of(where, "lc_language_stats"));
    file->extra_.assign_from_dict(dict, where);
    return file;
}

} // namespace lirane
