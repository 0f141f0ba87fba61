/*
 * Opens projects and passes the current one to tasks, exports and cache saves. Each way of opening
 * ends in make_current, which hands the project to the cache manager and stores its folders in
 * `paths_`. Later operations take their folders from there through require_paths, so a project has
 * to be opened first; the settings are asked anew for each operation. The mutex guards `paths_`,
 * and readers get a copy.
 */
#include "ModuleFolders/ProjectSession/ProjectSession.h"

#include "Base/ConfigKeys.h"
#include "Base/Console.h"
#include "Base/Tokenizer.h"

#include <fmt/format.h>

namespace lirane {

namespace fs = std::filesystem;

namespace {

fs::path cache_file_of(const fs::path& output_folder) {
    return output_folder / CacheManager::CACHE_FOLDER / CacheManager::CACHE_FILE;
}

// With the error code overload, a path that cannot be examined counts as holding no cache instead
// of throwing.
bool holds_cache(const fs::path& output_folder) {
    std::error_code ec;
    return fs::is_regular_file(cache_file_of(output_folder), ec);
}

std::string input_of(const Json& settings) {
    return setting_value(settings, config_key::LABEL_INPUT_PATH);
}

} // namespace

ProjectSession::ProjectSession(SettingsSource settings, CacheManager& cache_manager,
                               const FileReader& file_reader, TaskExecutor& task_executor)
    : settings_(std::move(settings)), cache_manager_(cache_manager), file_reader_(file_reader),
      task_executor_(task_executor) {
    // Missing payload fields fall back to mode 0 and a fresh start. start_task reports its own
    // failures, so no handler is needed here.
    subscribe(Event::TASK_START, [this](Event, const Json& payload) {
        start_task(static_cast<TaskType>(payload.value("current_mode", 0)),
                   payload.value("continue_status", false));
    });
    subscribe(Event::TASK_MANUAL_EXPORT, [this](Event, const Json& payload) {
        const fs::path folder = payload.value("export_path", std::string());
        // export_to throws to its caller; for an export asked for by event, the failure ends here
        // as an error line.
        try {
            export_to(folder);
        } catch (const std::exception& e) {
            error(fmt::format("Export to {} failed: {}", Console::escape(folder.string()),
                              Console::escape(e.what())));
        }
    });
}

CacheProjectPtr ProjectSession::make_current(CacheProjectPtr project, ProjectPaths paths,
                                             bool saved_there) {
    // Checked before anything is changed, so a failed open leaves the previous project and its
    // folders in place.
    if (!project || project->count_items() == 0) {
        throw ProjectOpenError(tra("项目数据为空，可能是项目类型或输入文件夹设置不正确。"));
    }
    std::lock_guard lock(mutex_);
    cache_manager_.load_from_project(project);
    // Edits made before any task are saved at shutdown only into the folder the project was
    // loaded from: a folder read afresh may hold another project's cache.
    if (saved_there) {
        cache_manager_.set_save_target(paths.translation_output);
    }
    // Moved last, because the save target above is still read from `paths`.
    paths_ = std::move(paths);
    return project;
}

CacheProjectPtr ProjectSession::open_input(const std::string& type, const fs::path& input) {
    // One snapshot serves both the exclude rule and the folders, so a settings change during a
    // long read cannot mix two states.
    const Json settings = settings_();
    // A task on the project counts tokens first thing; the tokenizer loads while files are read.
    Tokenizer::preload_cl100k_base();
    auto project = file_reader_.read_files(
        type, input, setting_value(settings, config_key::LABEL_INPUT_EXCLUDE_RULE));
    return make_current(std::move(project), project_paths_for(input, settings), false);
}

CacheProjectPtr ProjectSession::load_saved(const ProjectPaths& paths) {
    const auto file = cache_file_of(paths.translation_output);
    // Tested up front so that the usual case, a project without a cache, gets a message naming the
    // expected file.
    if (!holds_cache(paths.translation_output)) {
        throw ProjectOpenError(tra("找不到项目缓存文件") + ": " + file.string());
    }
    return make_current(CacheManager::read_from_file(file), paths, true);
}

CacheProjectPtr ProjectSession::open_saved(const fs::path& input) {
    return load_saved(project_paths_for(input, settings_()));
}

// The folder is tried as an output folder first, and only then as an input folder whose output
// folder is worked out from the settings. A folder that holds a cache itself is therefore opened
// directly.
CacheProjectPtr ProjectSession::open_folder(const fs::path& folder) {
    const Json settings = settings_();
    const auto named = normalized_input(folder);
    if (holds_cache(named)) {
        // Only the output folder was named here, so the input path is taken from the settings.
        return load_saved(project_paths_of_output(named, input_of(settings), settings));
    }
    const auto paths = project_paths_for(named, settings);
    if (!holds_cache(paths.translation_output)) {
        // Normalized like `named` so the two can be compared: when both are the same folder, the
        // message names it once.
        const auto output = normalized_input(paths.translation_output);
        throw ProjectOpenError(
            output == named
                ? fmt::format("No project cache in {}; translate the project first", named.string())
                : fmt::format("No project cache in {} nor in its output folder {}; translate it "
                              "first or name the folder that holds the cache folder",
                              named.string(), output.string()));
    }
    return load_saved(paths);
}

std::optional<ProjectPaths> ProjectSession::paths() const {
    std::lock_guard lock(mutex_);
    return paths_;
}

ProjectPaths ProjectSession::require_paths() const {
    auto current = paths();
    // Both are needed: the folders remembered here and a project held by the cache manager.
    if (!current || !cache_manager_.project()) {
        throw std::runtime_error("No project is open; open one first");
    }
    return *current;
}

fs::path ProjectSession::continue_folder() const {
    if (const auto current = paths()) {
        return current->translation_output;
    }
    const Json settings = settings_();
    return project_paths_for(input_of(settings), settings).translation_output;
}

std::optional<StoredTask> ProjectSession::stored_task(std::chrono::milliseconds retry_delay) const {
    return read_stored_task(continue_folder(), retry_delay);
}

bool ProjectSession::start_task(TaskType mode, bool continuing) {
    try {
        // Settings and folders are fetched inside the try, so having no open project is also
        // reported as a failed start.
        return task_executor_.start_task(settings_(), require_paths(), mode, continuing);
    } catch (const std::exception& e) {
        error(fmt::format("The task could not start: {}", Console::escape(e.what())));
        // The front end waits for the end of the task it asked for.
        work_status.store(Status::IDLE);
        emit(Event::TASK_STOP_DONE);
        return false;
    }
}

void ProjectSession::export_to(const fs::path& folder) {
    task_executor_.manual_export(TaskSettings::without_platform(settings_(), require_paths()),
                                 folder);
}

void ProjectSession::save_cache() {
    // The target is set on each save, because make_current leaves it alone for a project read
    // afresh from its input.
    cache_manager_.set_save_target(require_paths().translation_output);
    cache_manager_.save_to_file();
}

void ProjectSession::save_cache_if_changed() {
    // As in save_cache, the folder has to be named before the cache manager decides whether to
    // write.
    cache_manager_.set_save_target(require_paths().translation_output);
    cache_manager_.save_if_changed();
}

} // namespace lirane
