#pragma once

#include "Base/Base.h"
#include "Base/TaskType.h"
#include "ModuleFolders/Cache/CacheProject.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

namespace lirane {

// Owns the current project for the whole application, stores it as a cache file in the
// output folder and saves it in the background while a task runs. Chunking a project for a
// task (ItemChunker) and searching it (ProjectSearch) work on the project it hands out.
class CacheManager : public Base {
public:
    static constexpr std::chrono::seconds SAVE_INTERVAL{8};
    static constexpr const char* CACHE_FOLDER = "cache";
    static constexpr const char* CACHE_FILE = "LiraneCacheData.json";
    static constexpr const char* STATISTICS_FILE = "ProjectStatistics.json";
    // Size of the pieces the cache file is written in while it is serialised.
    static constexpr std::size_t CACHE_WRITE_PIECE_BYTES = 1 << 20;

    explicit CacheManager(std::chrono::milliseconds save_interval = SAVE_INTERVAL);
    ~CacheManager() override;

    // The current project, or null before the first one is loaded.
    CacheProjectPtr project() const;
    void load_from_project(CacheProjectPtr project);
    // Makes the cache of that output folder current; when it has none, nothing changes.
    // A cache that cannot be read throws CacheFormatError and the current project stays.
    void load_from_file(const std::filesystem::path& output_folder);
    static CacheProjectPtr read_from_file(const std::filesystem::path& path);

    // Writes the current project (and its statistics file) under the save target.
    void save_to_file();
    // Sets the save target and asks the saver threads for a save at their next tick.
    void require_save_to_file(const std::filesystem::path& output_folder);
    // The same, with the saver woken to save at once, while the caller goes on (at the end of
    // a task the cache is then written while the translated files are).
    void save_in_background(const std::filesystem::path& output_folder);
    void set_save_target(const std::filesystem::path& output_folder);
    // Writes the project now when a save was asked for and has not happened yet: results
    // that arrived after the savers stopped at shutdown. Failures go to the console.
    void save_if_requested();
    // Writes the project unless the cache under the save target already holds it as it is:
    // a project never saved, a save asked for, an edit or a failed save all write it.
    void save_if_changed();

    // Readies the current project for a task whose cache lives in `output_folder`: a
    // continued task first saves the project there and reloads it, so the task and the cache
    // on disk agree; then the background saver runs.
    void begin_task(bool continuing, const std::filesystem::path& output_folder);

    std::size_t get_item_count() const;
    std::size_t get_item_count_by_status(TranslationStatus status) const;

    // Directory (or ".") to the sorted names of its files.
    std::map<std::string, std::vector<std::string>> get_file_hierarchy() const;
    // field_name: "source_text", "translated_text" or "polished_text".
    void update_item_text(const std::string& storage_path, std::int64_t text_index,
                          const std::string& field_name, const std::string& new_text);
    // {source_text, file_path} of every item with a non-blank source text, in project order.
    Json get_all_source_items() const;

private:
    void stop_savers();
    void save_unsaved_edits();
    void saver_loop();
    void save_holding_file_lock();
    void write_cache(const CacheProject& project, const std::filesystem::path& target) const;

    const std::chrono::milliseconds save_interval_;
    mutable std::mutex file_lock_; // every save, load, listing, edit and search holds it
    mutable std::mutex state_mutex_;
    CacheProjectPtr project_;
    std::filesystem::path save_target_;
    bool save_requested_ = false;
    bool stop_requested_ = false;
    bool save_now_ = false;
    bool edited_since_save_ = false; // an edit outside a task has no saver to write it
    // The last save wrote the current project to the save target, and nothing was asked of
    // it since.
    bool on_disk_current_ = false;
    std::condition_variable saver_wake_;
    std::vector<std::jthread> savers_;
};

} // namespace lirane
