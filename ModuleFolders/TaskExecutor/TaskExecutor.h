#pragma once

#include "Base/Base.h"
#include "ModuleFolders/Cache/CacheManager.h"
#include "ModuleFolders/ChunkPipeline/ItemChunker.h"
#include "ModuleFolders/ChunkPipeline/RequestChannel.h"
#include "ModuleFolders/FileOutputer/FileOutputer.h"
#include "ModuleFolders/PluginHost/PluginManager.h"
#include "ModuleFolders/RequestLimiter/RequestLimiter.h"
#include "ModuleFolders/TaskConfig/TaskSettings.h"

#include <chrono>
#include <thread>

namespace lirane {

// The fixed waits of a task. Tests and benchmarks shorten them; the program keeps these.
struct TaskTimings {
    std::chrono::milliseconds before_round{3000};       // lets the user read the round header
    std::chrono::milliseconds before_output{8000};      // one save interval: the last save lands
    std::chrono::milliseconds limiter_retry{1000};      // a refused unit asks again after this
    std::chrono::milliseconds stop_watch_interval{500}; // how often the stop watcher looks
};

// How the last task ended, for front ends that report it (the headless one's exit status).
enum class TaskOutcome { None, Completed, RoundLimitReached, Stopped, Failed };

// Runs translation and polishing tasks over the current project in rounds of chunk requests
// on a pool of worker threads, then writes the output files. A task is started with one
// settings snapshot that it keeps to its end. Reacts to TASK_STOP and APP_SHUT_DOWN; reports
// through TASK_UPDATE, TASK_STOP_DONE and TASK_COMPLETED.
class TaskExecutor : public Base {
public:
    TaskExecutor(PluginManager& plugin_manager, CacheManager& cache_manager,
                 FileOutputer& file_outputer, TaskTimings timings = {});
    // Waits for a running task: the task thread keeps the process alive until it ends.
    ~TaskExecutor() override;

    // Whether a task thread is running.
    bool task_running() const;
    // Blocks until the task thread, if any, has ended.
    void wait_for_task();

    // Readies the cache manager (a continued task reloads the project from its own output
    // folder) and starts the task on a thread of its own, which takes its TaskSettings from
    // `settings` first thing; false, with an error line, when the mode is not a task mode.
    bool start_task(Json settings, ProjectPaths paths, TaskType mode, bool continuing);

    // Writes the project's files as they stand into export_path, after the plugins' export
    // point and the script conversion that the settings ask for.
    void manual_export(const TaskSettings& settings, const std::filesystem::path& export_path);

    TaskOutcome last_outcome() const { return outcome_.load(); }

private:
    void on_task_stop();
    void run_task(Json settings, ProjectPaths paths, TaskType mode, bool continuing);
    // The rounds; false when the task was stopped (nothing more must happen).
    bool run_rounds(const TaskSettings& settings, bool continuing);
    void finish_task(const TaskSettings& settings);
    std::size_t run_round(const TaskSettings& settings, RequestChannel& channel, std::size_t round,
                          const ItemChunks& chunks);
    void log_round_header(const TaskSettings& settings, std::size_t round);
    void log_base_prompt(const TaskSettings& settings);
    void record_result(const TaskSettings& settings, const Json& result);
    // Converts the project's Chinese script when the settings ask for it; whether it did.
    bool convert_scripts(const TaskSettings& settings, const CacheProject& project);
    // Writes the project's files into `folder` with the writers' settings of `settings`.
    void write_project(const TaskSettings& settings, const CacheProject& project,
                       const std::filesystem::path& folder) const;
    Json statistics_map() const;

    PluginManager& plugin_manager_;
    CacheManager& cache_manager_;
    FileOutputer& file_outputer_;
    const TaskTimings timings_;
    RequestLimiter request_limiter_;
    std::jthread task_thread_;
    std::jthread stop_watcher_;
    std::atomic<bool> task_running_{false};
    std::atomic<TaskOutcome> outcome_{TaskOutcome::None};
};

} // namespace lirane
