/*
 * Guards and serves the project's state. Files live in a vector that keeps project order, while a
 * map from storage path to vector index finds them; add_file keeps the two in step and drops the
 * cached set of file types. Getters take the project's lock and return copies or shared pointers,
 * so callers hold no reference into guarded members. Conversion to and from JSON is left to the
 * record walkers in CacheRecordJson.h.
 */
#include "ModuleFolders/Cache/CacheProject.h"

#include "ModuleFolders/Cache/CacheRecordJson.h"

namespace lirane {

using namespace cache_dict;

// Generates a getter and setter pair; the getter returns by value, so the string is copied before
// the lock is released.
#define LIRANE_LOCKED_ACCESSORS(name, field)                                                       \
    std::string CacheProject::name() const {                                                       \
        auto lock = atomic_scope();                                                                \
        return field;                                                                              \
    }                                                                                              \
    void CacheProject::set_##name(std::string value) {                                             \
        auto lock = atomic_scope();                                                                \
        field = std::move(value);                                                                  \
    }

LIRANE_LOCKED_ACCESSORS(project_id, project_id_)
LIRANE_LOCKED_ACCESSORS(project_type, project_type_)
LIRANE_LOCKED_ACCESSORS(project_name, project_name_)
LIRANE_LOCKED_ACCESSORS(detected_encoding, detected_encoding_)
LIRANE_LOCKED_ACCESSORS(detected_line_ending, detected_line_ending_)

#undef LIRANE_LOCKED_ACCESSORS

CacheProjectStatisticsPtr CacheProject::stats_data() const {
    auto lock = atomic_scope();
    return stats_data_;
}
void CacheProject::set_stats_data(CacheProjectStatisticsPtr stats) {
    // Only the pointer is swapped under this lock; the counters behind it are guarded by the
    // statistics record's own lock.
    auto lock = atomic_scope();
    stats_data_ = std::move(stats);
}

void CacheProject::add_file(CacheFilePtr file) {
    auto lock = atomic_scope();
    // Copied up front because file is moved from in either branch.
    auto path = file->storage_path();
    if (const auto found = file_positions_.find(path); found != file_positions_.end()) {
        files_[found->second] = std::move(file);
    } else {
        // The size before push_back is the index the new file will get, so this must come first.
        file_positions_.emplace(std::move(path), files_.size());
        files_.push_back(std::move(file));
    }
    file_types_.reset();
}

CacheFilePtr CacheProject::get_file(const std::string& storage_path) const {
    auto lock = atomic_scope();
    const auto found = file_positions_.find(storage_path);
    return found == file_positions_.end() ? nullptr : files_[found->second];
}

std::vector<CacheFilePtr> CacheProject::files() const {
    auto lock = atomic_scope();
    return files_;
}

std::size_t CacheProject::file_count() const {
    auto lock = atomic_scope();
    return files_.size();
}

std::set<std::string> CacheProject::file_project_types() const {
    auto lock = atomic_scope();
    // Building the set writes to a mutable member of a const method, so the lock is needed even
    // for readers.
    if (!file_types_) {
        file_types_ = std::make_unique<std::set<std::string>>();
        for (const auto& file : files_) {
            file_types_->insert(file->file_project_type());
        }
    }
    return *file_types_;
}

void CacheProject::items_iter(
    const std::function<void(const CacheFilePtr&, const CacheItemPtr&)>& visit,
    const std::set<std::string>& types) const {
    auto lock = atomic_scope();
    for (const auto& file : files_) {
        if (!types.empty() && !types.contains(file->file_project_type())) {
            continue;
        }
        for (const auto& item : file->items()) {
            visit(file, item);
        }
    }
}

std::size_t CacheProject::count_items(std::optional<TranslationStatus> status) const {
    auto lock = atomic_scope();
    std::size_t count = 0;
    for (const auto& file : files_) {
        if (!status) {
            count += file->item_count();
            continue;
        }
        for (const auto& item : file->items()) {
            // The comparison adds 1 for a match and 0 otherwise.
            count += item->translation_status() == *status;
        }
    }
    return count;
}

Json CacheProject::to_dict(bool keep_nulls) const {
    return record_to_dict(*this, keep_nulls);
}

std::string CacheProject::to_json() const {
    // For 1000 items the reserve asks for 256 + 320000 = 320256 bytes. It only sets capacity, so
    // items added between the count and the write cost at most a reallocation.
    ChunkedOutput output;
    // Roughly what an item of a typical project takes, so the buffer seldom grows.
    output.text().reserve(256 + count_items() * 320);
    write_json(output);
    return std::move(output.text());
}

void CacheProject::write_json(ChunkedOutput& output) const {
    // write_record takes the project's lock itself and has released it by the time the flush runs.
    write_record(output, *this);
    output.flush();
}

std::shared_ptr<CacheProject> CacheProject::from_dict(const Json& dict, const std::string& where) {
    return record_from_dict<CacheProject>(dict, where);
}

} // namespace lirane
