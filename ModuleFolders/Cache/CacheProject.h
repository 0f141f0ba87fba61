#pragma once

#include "ModuleFolders/Cache/CacheFile.h"
#include "ModuleFolders/Cache/CacheProjectStatistics.h"

#include <functional>
#include <optional>
#include <set>
#include <unordered_map>

namespace lirane {

// The root of a project: its files in the order they were added, and the last task's
// statistics.
class CacheProject : public RecordWithExtra {
public:
    CacheProject() = default;

    std::string project_id() const;
    void set_project_id(std::string id);
    std::string project_type() const;
    void set_project_type(std::string type);
    std::string project_name() const;
    void set_project_name(std::string name);
    std::string detected_encoding() const;
    void set_detected_encoding(std::string encoding);
    std::string detected_line_ending() const;
    void set_detected_line_ending(std::string line_ending);

    // Null before the first task.
    CacheProjectStatisticsPtr stats_data() const;
    void set_stats_data(CacheProjectStatisticsPtr stats);

    // Stores the file under its storage path; a file with the same path is replaced in place.
    void add_file(CacheFilePtr file);
    // The file with that storage path, or null.
    CacheFilePtr get_file(const std::string& storage_path) const;
    // A snapshot of the files in project order.
    std::vector<CacheFilePtr> files() const;
    std::size_t file_count() const;
    // The set of the files' project types, built on first use.
    std::set<std::string> file_project_types() const;

    // Calls visit(file, item) for the items of every file whose type is among `types` (all
    // files when empty), files in project order, items in file order. The project's lock is
    // held throughout: the visitor must not wait for another thread that needs it.
    void items_iter(const std::function<void(const CacheFilePtr&, const CacheItemPtr&)>& visit,
                    const std::set<std::string>& types = {}) const;
    // Number of all items, or of those with the status.
    std::size_t count_items(std::optional<TranslationStatus> status = std::nullopt) const;

    Json to_dict(bool keep_nulls = false) const;
    // The compact JSON form of the cache file: every field, nulls included.
    std::string to_json() const;
    // The same, produced in pieces into `out`.
    void write_json(ChunkedOutput& out) const;
    static std::shared_ptr<CacheProject> from_dict(const Json& dict,
                                                   const std::string& where = "project");

private:
    template <class Record>
    friend struct cache_dict::CacheSchema;

    std::string project_id_;
    std::string project_type_;
    std::string project_name_;
    CacheProjectStatisticsPtr stats_data_;
    std::vector<CacheFilePtr> files_;
    std::unordered_map<std::string, std::size_t> file_positions_;
    std::string detected_encoding_ = "utf-8";
    std::string detected_line_ending_ = "\n";
    mutable std::unique_ptr<std::set<std::string>> file_types_;
};

using CacheProjectPtr = std::shared_ptr<CacheProject>;

} // namespace lirane
