/*
 * Builds the program's components in dependency order, announcing each step before its work
 * starts. The task executor is built from the plugins, cache and writer, and the session from the
 * cache, reader and tasks, so each of these must exist before it is dereferenced here.
 */
#include "ModuleFolders/Engine/Engine.h"

#include "ModuleFolders/Formats/BuiltinFormats.h"

namespace lirane {

Engine::Engine(EngineOptions options) {
    const auto step = [&options](EngineStep next) {
        // Calling an empty std::function throws, so an engine built without a callback skips the
        // announcement.
        if (options.on_step) {
            options.on_step(next);
        }
    };
    step(EngineStep::PLUGINS);
    plugins_ = std::make_unique<PluginManager>();
    step(EngineStep::CACHE);
    cache_ = std::make_unique<CacheManager>(options.save_interval);
    step(EngineStep::FILES);
    reader_ = std::make_unique<FileReader>(builtin_readers());
    outputer_ = std::make_unique<FileOutputer>(builtin_writers());
    step(EngineStep::TASKS);
    tasks_ = std::make_unique<TaskExecutor>(*plugins_, *cache_, *outputer_, options.task_timings);
    session_ = std::make_unique<ProjectSession>(options.settings, *cache_, *reader_, *tasks_);
    step(EngineStep::JOBS);
    jobs_ = std::make_unique<SimpleExecutor>(options.settings);
}

Engine::~Engine() {
    // Members would go in reverse order anyway; spelled out because the order is the point.
    jobs_.reset();
    session_.reset();
    tasks_.reset();
    outputer_.reset();
    reader_.reset();
    cache_.reset();
    plugins_.reset();
}

} // namespace lirane
