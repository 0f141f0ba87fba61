#pragma once

#include "ModuleFolders/Cache/CacheManager.h"
#include "ModuleFolders/FileOutputer/FileOutputer.h"
#include "ModuleFolders/FileReader/FileReader.h"
#include "ModuleFolders/PluginHost/PluginManager.h"
#include "ModuleFolders/ProjectSession/ProjectSession.h"
#include "ModuleFolders/SimpleExecutor/SimpleExecutor.h"
#include "ModuleFolders/TaskExecutor/TaskExecutor.h"

#include <chrono>
#include <functional>
#include <memory>

namespace lirane {

// The steps of building an engine, announced before each one (the window's splash shows
// them).
enum class EngineStep { PLUGINS, CACHE, FILES, TASKS, JOBS };

struct EngineOptions {
    // Where every step takes its settings from: the store in the window, the store with the
    // command line laid over it in lirane-cli.
    SettingsSource settings = stored_settings();
    TaskTimings task_timings{};
    std::chrono::milliseconds save_interval = CacheManager::SAVE_INTERVAL;
    std::function<void(EngineStep)> on_step = nullptr;
};

// The long-lived components of the program, built in their one order and torn down in the
// reverse one, for every front end (the window, each lirane-cli command, tests, benchmarks):
//
// * plugins are loaded before the reader and writer, which take in the formats they define;
// * the cache manager subscribes to TASK_START before the task executor, so a continued
//   task's cache is saved and reloaded before the task thread starts;
// * the session, which alone starts tasks, exists before anything that drives it;
// * on teardown the one-off jobs end first, then a running task is waited for, and the
//   cache's savers make their last save before the plugins go.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    PluginManager& plugins() const { return *plugins_; }
    CacheManager& cache() const { return *cache_; }
    FileReader& reader() const { return *reader_; }
    FileOutputer& outputer() const { return *outputer_; }
    TaskExecutor& tasks() const { return *tasks_; }
    ProjectSession& session() const { return *session_; }
    SimpleExecutor& jobs() const { return *jobs_; }

private:
    std::unique_ptr<PluginManager> plugins_;
    std::unique_ptr<CacheManager> cache_;
    std::unique_ptr<FileReader> reader_;
    std::unique_ptr<FileOutputer> outputer_;
    std::unique_ptr<TaskExecutor> tasks_;
    std::unique_ptr<ProjectSession> session_;
    std::unique_ptr<SimpleExecutor> jobs_;
};

} // namespace lirane
