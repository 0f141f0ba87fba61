/*
 * Turns the old list-shaped cache into a CacheProject. The header at index 0 fills the project's
 * own fields, then the item records are walked in order and grouped into files by storage path,
 * each file being created when its path first appears. Keys that the item schema does not declare
 * are kept as extras on the item or on its file. Error locations combine source_name with the list
 * index.
 */
#include "ModuleFolders/Cache/CacheMigration.h"

#include "ModuleFolders/Cache/CacheRecordJson.h"

namespace lirane {

using namespace cache_dict;

CacheProjectPtr migrate_old_cache(const Json& list, const std::string& source_name) {
    auto project = std::make_shared<CacheProject>();
    if (list.empty()) {
        return project;
    }
    const auto& header = list[0];
    const auto header_at = source_name + "/0";
    if (!header.is_object()) {
        throw CacheFormatError(header_at + ": expected the project header object");
    }
    project->set_project_id(
        to_string_field(member(header, "project_id"), path_of(header_at, "project_id")));
    const auto project_type =
        to_string_field(member(header, "project_type"), path_of(header_at, "project_type"));
    project->set_project_type(project_type);
    if (const auto& data = member(header, "data"); !data.is_null()) {
        project->set_stats_data(
            CacheProjectStatistics::from_dict(data, path_of(header_at, "data")));
    }
    // Absent or null leaves the CacheProject default in place: utf-8 here, a newline for the line
    // ending below.
    if (const auto& value = member(header, "file_encoding"); !value.is_null()) {
        project->set_detected_encoding(to_string_field(value, path_of(header_at, "file_encoding")));
    }
    if (const auto& value = member(header, "line_ending"); !value.is_null()) {
        project->set_detected_line_ending(
            to_string_field(value, path_of(header_at, "line_ending")));
    }

    for (std::size_t i = 1; i < list.size(); ++i) {
        const auto& record = list[i];
        const auto at = source_name + "/" + std::to_string(i);
        auto item = CacheItem::from_dict(record, at);
        const auto storage_path =
            to_string_field(member(record, "storage_path"), path_of(at, "storage_path"));
        // Records of one file need not be adjacent: paths a, b, a give two files, with the third
        // record joining the first.
        auto file = project->get_file(storage_path);
        if (!file) {
            file = std::make_shared<CacheFile>(storage_path);
            file->set_file_project_type(project_type);
            project->add_file(file);
        }
        for (const auto& [key, value] : record.items()) {
            if (is_field<CacheItem>(key) || key == "file_name" || value.is_null()) {
                continue;
            }
            // Replaces the header's type given to the file at creation; when records of one file
            // differ, the last non-null value stays.
            if (key == "file_project_type") {
                file->set_file_project_type(to_string_field(value, path_of(at, key)));
            } else if (key == "subtitle_title" || key == "top_text") {
                file->set_extra(key, value);
            } else {
                item->set_extra(key, value);
            }
        }
        file->add_item(std::move(item));
    }
    return project;
}

} // namespace lirane
