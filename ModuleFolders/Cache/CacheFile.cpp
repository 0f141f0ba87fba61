/*
 * Holds one file's settings, language counts and ordered item list, with each accessor working
 * under the record's lock and handing out copies. Lookups by text index go through a map from
 * index to position that is built on the first search and discarded when an item is added.
 * Conversion to and from JSON is left to the shared record functions.
 */
#include "ModuleFolders/Cache/CacheFile.h"

#include "ModuleFolders/Cache/CacheRecordJson.h"

#include <filesystem>

namespace lirane {

using namespace cache_dict;

CacheFile::CacheFile(std::string storage_path) : storage_path_(std::move(storage_path)) {}

// The result is copied while the lock is still held, since the local lock is released only after
// the return value is built.
std::string CacheFile::storage_path() const {
    auto lock = atomic_scope();
    return storage_path_;
}
void CacheFile::set_storage_path(std::string path) {
    auto lock = atomic_scope();
    storage_path_ = std::move(path);
}
// Needs no lock of its own, as it works on the copy from storage_path(): "docs/a.txt" gives
// "a.txt".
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

// The item must not be null, because building the index dereferences every entry.
void CacheFile::add_item(CacheItemPtr item) {
    auto lock = atomic_scope();
    items_.push_back(std::move(item));
    index_.reset();
}

// Callers must hold the record's lock: this const method may fill index_, and the returned
// reference lasts only until add_item drops the map. Items with text indices 5, 7, 5 give 5 at
// position 0 and 7 at position 1.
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

// Holding the lock across both steps keeps the position valid for items_. index_of takes the same
// lock again, so it has to be one that a thread can re-enter.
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
    return record_to_dict(*this, keep_nulls);
}

// Takes a chunked output instead of a string so that the item list can offer a piece boundary
// after each item.
void CacheFile::write_json(ChunkedOutput& output) const {
    write_record(output, *this);
}

std::shared_ptr<CacheFile> CacheFile::from_dict(const Json& dict, const std::string& where) {
    return record_from_dict<CacheFile>(dict, where);
}

} // namespace lirane
