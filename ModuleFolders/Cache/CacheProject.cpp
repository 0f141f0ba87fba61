#include "ModuleFolders/Cache/CacheProject.h"

#include "ModuleFolders/Cache/CacheDictFields.h"

namespace lirane {

using namespace cache_dict;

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
    auto lock = atomic_scope();
    stats_data_ = std::move(stats);
}

void CacheProject::add_file(CacheFilePtr file) {
    auto lock = atomic_scope();
    auto path = file->storage_path();
    if (const auto found = file_positions_.find(path); found != file_positions_.end()) {
        files_[found->second] = std::move(file);
    } else {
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
            count += item->translation_status() == *status;
        }
    }
    return count;
}

Json CacheProject::to_dict(bool keep_nulls) const {
    auto lock = atomic_scope();
    Json dict = Json::object();
    dict["project_id"] = project_id_;
    dict["project_type"] = project_type_;
    dict["project_name"] = project_name_;
    if (stats_data_) {
        dict["stats_data"] = stats_data_->to_dict();
    } else if (keep_nulls) {
        dict["stats_data"] = nullptr;
    }
    Json files = Json::object();
    for (const auto& file : files_) {
        files[file->storage_path()] = file->to_dict(keep_nulls);
    }
    dict["files"] = std::move(files);
    dict["detected_encoding"] = detected_encoding_;
    dict["detected_line_ending"] = detected_line_ending_;
    dict["extra"] = extra_.to_json();
    return dict;
}

std::string CacheProject::to_json() const {
    ChunkedOutput output;
    // Roughly what an item of a typical project takes, so the buffer seldom grows.
    output.text().reserve(256 + count_items() * 320);
    write_json(output);
    return std::move(output.text());
}

void CacheProject::write_json(ChunkedOutput& output) const {
    auto lock = atomic_scope();
    auto& out = output.text();
    out += "{\"project_id\":";
    append_string(out, project_id_);
    out += ",\"project_type\":";
    append_string(out, project_type_);
    out += ",\"project_name\":";
    append_string(out, project_name_);
    out += ",\"stats_data\":";
    if (stats_data_) {
        stats_data_->write_json(out);
    } else {
        out += "null";
    }
    out += ",\"files\":{";
    for (std::size_t i = 0; i < files_.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        append_string(out, files_[i]->storage_path());
        out += ':';
        files_[i]->write_json(output);
    }
    out += "},\"detected_encoding\":";
    append_string(out, detected_encoding_);
    out += ",\"detected_line_ending\":";
    append_string(out, detected_line_ending_);
    out += ",\"extra\":";
    extra_.write_json(out);
    out += '}';
    output.flush();
}

std::shared_ptr<CacheProject> CacheProject::from_dict(const Json& dict, const std::string& where) {
    if (!dict.is_object()) {
        throw CacheFormatError(where + ": expected an object, found " + dict.type_name());
    }
    auto project = std::make_shared<CacheProject>();
    project->project_id_ =
        to_string_field(member(dict, "project_id"), path_of(where, "project_id"));
    project->project_type_ =
        to_string_field(member(dict, "project_type"), path_of(where, "project_type"));
    project->project_name_ =
        to_string_field(member(dict, "project_name"), path_of(where, "project_name"));
    if (const auto& stats = member(dict, "stats_data"); !stats.is_null()) {
        project->stats_data_ =
            CacheProjectStatistics::from_dict(stats, path_of(where, "stats_data"));
    }
    const auto& files = member(dict, "files");
    if (!files.is_null() && !files.is_object()) {
        throw CacheFormatError(path_of(where, "files") + ": expected an object, found " +
                               files.type_name());
    }
    if (files.is_object()) {
        for (const auto& [key, value] : files.items()) {
            auto file = CacheFile::from_dict(value, path_of(path_of(where, "files"), key));
            // The map key is the storage path; a file record without one takes it.
            if (file->storage_path().empty()) {
                file->set_storage_path(key);
            }
            project->add_file(std::move(file));
        }
    }
    if (const auto& value = member(dict, "detected_encoding"); !value.is_null()) {
        project->detected_encoding_ = to_string_field(value, path_of(where, "detected_encoding"));
    }
    if (const auto& value = member(dict, "detected_line_ending"); !value.is_null()) {
        project->detected_line_ending_ =
            to_string_field(value, path_of(where, "detected_line_ending"));
    }
    project->extra_.assign_from_dict(dict, where);
    return project;
}

} // namespace lirane
