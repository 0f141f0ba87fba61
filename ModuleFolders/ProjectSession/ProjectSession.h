#pragma once

#include "Base/Base.h"
#include "Base/SettingsSource.h"
#include "Base/TaskType.h"
#include "ModuleFolders/Cache/CacheManager.h"
#include "ModuleFolders/FileReader/FileReader.h"
#include "ModuleFolders/ProjectSession/StoredTask.h"
#include "ModuleFolders/TaskConfig/ProjectPaths.h"
#include "ModuleFolders/TaskExecutor/TaskExecutor.h"

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

namespace lirane {

// A project could not be opened; the message says why and what to do.
struct ProjectOpenError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The one place where a project is opened, continued, translated, polished and exported,
// driven alike by the window and by lirane-cli, so both write the same files for the same
// project and settings. The session remembers the folders of the project it opened: a task,
// a continue and an export only ever use that project's own folders, whatever the settings
// say by then. Reacts to TASK_START and TASK_MANUAL_EXPORT from the window.
class ProjectSession : public Base {
public:
    ProjectSession(SettingsSource settings, CacheManager& cache_manager,
                   const FileReader& file_reader, TaskExecutor& task_executor);

    Json settings() const { return settings_(); }
    CacheManager& cache_manager() const { return cache_manager_; }
    const FileReader& file_reader() const { return file_reader_; }

    // Reads `input` afresh with the reader of `type`. The project becomes the current one only
    // when it holds something, so a wrong folder or type leaves the open project as it was;
    // otherwise ProjectOpenError. Reading errors go to the caller.
    CacheProjectPtr open_input(const std::string& type, const std::filesystem::path& input);
    // Loads the project saved in the output folder of `input`; ProjectOpenError when it has
    // no cache or an empty one.
    CacheProjectPtr open_saved(const std::filesystem::path& input);
    // Opens the project of a folder the user named: a project's output folder (it holds the
    // cache) or its input folder (whose output folder holds the cache).
    CacheProjectPtr open_folder(const std::filesystem::path& folder);

    // The folders of the current project; none before one is opened.
    std::optional<ProjectPaths> paths() const;
    // The output folder a continue would load from: the open project's, else the one of the
    // input in the settings.
    std::filesystem::path continue_folder() const;
    // What that folder's statistics say about the last task there.
    std::optional<StoredTask> stored_task(std::chrono::milliseconds retry_delay) const;

    // Starts translating or polishing the current project with one settings snapshot taken
    // now; false, with an error line, when no project is open or the task cannot start.
    bool start_task(TaskType mode, bool continuing);
    // Writes the current project's files as they stand into `folder`, after the plugins'
    // export point and the script conversion; throws when there is no project or the write
    // fails.
    void export_to(const std::filesystem::path& folder);
    // Writes the current project's cache into its own output folder.
    void save_cache();
    // The same, unless the last save there already holds the project as it is: a task saves
    // its results as it ends, and writing a big project twice is wasted time.
    void save_cache_if_changed();

private:
    CacheProjectPtr make_current(CacheProjectPtr project, ProjectPaths paths, bool saved_there);
    CacheProjectPtr load_saved(const ProjectPaths& paths);
    ProjectPaths require_paths() const;

    SettingsSource settings_;
    CacheManager& cache_manager_;
    const FileReader& file_reader_;
    TaskExecutor& task_executor_;
    mutable std::mutex mutex_;
    std::optional<ProjectPaths> paths_;
};

} // namespace lirane
