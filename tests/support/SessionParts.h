#pragma once

#include "Base/Base.h"
#include "ModuleFolders/Cache/CacheManager.h"
#include "ModuleFolders/FileOutputer/FileOutputer.h"
#include "ModuleFolders/FileReader/FileReader.h"
#include "ModuleFolders/Formats/BuiltinFormats.h"
#include "ModuleFolders/PluginHost/PluginManager.h"
#include "ModuleFolders/ProjectSession/ProjectSession.h"
#include "ModuleFolders/TaskExecutor/TaskExecutor.h"

#include <chrono>

namespace lirane::test {

// The engine behind the project page, built as the application builds it: a project session
// over the cache manager, the reader, the writer and the task executor, reading the settings
// store. The waits are short so tests run fast.
struct SessionParts {
    static constexpr TaskTimings FAST{std::chrono::milliseconds(0), std::chrono::milliseconds(100),
                                      std::chrono::milliseconds(10), std::chrono::milliseconds(10)};

    explicit SessionParts(TaskTimings timings = FAST,
                          std::chrono::milliseconds save_interval = std::chrono::milliseconds(50))
        : cache(save_interval), executor(plugins, cache, outputer, timings) {}

    PluginManager plugins;
    CacheManager cache;
    FileReader reader{builtin_readers()};
    FileOutputer outputer{builtin_writers()};
    TaskExecutor executor;
    ProjectSession session{ProjectSession::stored_settings(), cache, reader, executor};
};

} // namespace lirane::test
