#pragma once

#include "Base/Base.h"
#include "ModuleFolders/Cache/CacheManager.h"
#include "ModuleFolders/FileOutputer/FileOutputer.h"
#include "ModuleFolders/PluginHost/PluginManager.h"
#include "ModuleFolders/RequestLimiter/RequestLimiter.h"
#include "ModuleFolders/TaskConfig/TaskConfig.h"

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
    // folder) and starts the task on a thread of its own; false, with an error line, when
    // the mode is not a task mode.
    bool start_task(std::shared_ptr<TaskConfig> config, TaskType mode, bool continuing);

    // Writes the project's files as they stand into export_path, after the plugins' export
    // point and the script conversion that the settings ask for.
    void manual_export(const TaskConfig& config, const std::filesystem::path& export_path);

    TaskOutcome last_outcome() const { return outcome_.load(); }

private:
    void on_task_stop();
    void run_task(TaskType mode, bool continuing);
    // The rounds; false when the task was stopped (nothing more must happen).
    bool run_rounds(TaskType mode, bool continuing);
    void finish_task(TaskType mode);
    std::size_t run_round(TaskType mode, std::size_t round, const ItemChunks& chunks);
    void log_round_header(TaskType mode, std::size_t round);
    void log_base_prompt(TaskType mode);
    void record_result(const Json& result);
    // Converts the project's Chinese script when the settings ask for it; whether it did.
    bool convert_scripts(const TaskConfig& config, const CacheProject& project);
    // Writes the project's files into `folder` with the writers' settings of `config`.
    void write_project(const TaskConfig& config, const CacheProject& project,
                       const std::filesystem::path& folder) const;
    Json statistics_map() const;

    PluginManager& plugin_manager_;
    CacheManager& cache_manager_;
    FileOutputer& file_outputer_;
    const TaskTimings timings_;
    std::shared_ptr<TaskConfig> config_; // the running task's; replaced only between tasks
    RequestLimiter request_limiter_;
    std::jthread task_thread_;
    std::jthread stop_watcher_;
    std::atomic<bool> task_running_{false};
    std::atomic<TaskOutcome> outcome_{TaskOutcome::None};
};

} // namespace lirane
