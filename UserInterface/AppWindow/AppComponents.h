#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "Base/PluginManager.h"
#include "ModuleFolders/Cache/CacheManager.h"
#include "ModuleFolders/FileOutputer/FileOutputer.h"
#include "ModuleFolders/FileReader/FileReader.h"
#include "ModuleFolders/SimpleExecutor/SimpleExecutor.h"
#include "ModuleFolders/TaskExecutor/TaskExecutor.h"
#include "UserInterface/AppWindow/AppFluentWindow.h"

namespace lirane::ui {

// The long-lived components of the window application. Members are destroyed in reverse
// order, so the task executor goes first and the plugin host last.
struct AppComponents {
    std::unique_ptr<PluginManager> plugin_manager;
    std::unique_ptr<CacheManager> cache_manager;
    std::unique_ptr<FileReader> file_reader;
    std::unique_ptr<FileOutputer> file_outputer;
    std::unique_ptr<AppFluentWindow> main_window;
    std::unique_ptr<SimpleExecutor> simple_executor;
    std::unique_ptr<TaskExecutor> task_executor;
};

// Builds the components in their fixed order on the interface thread, announcing each step
// through `progress` (the splash). The order matters: plugins exist before the reader and
// writer register their classes, and the cache manager subscribes to TASK_START before the
// task executor, so a continued task's cache is saved and reloaded before the task starts.
AppComponents build_app_components(const QString& version,
                                   const std::function<void(const QString&)>& progress,
                                   TaskTimings task_timings = {});

} // namespace lirane::ui
