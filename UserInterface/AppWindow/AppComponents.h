#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "ModuleFolders/Cache/CacheManager.h"
#include "ModuleFolders/FileOutputer/FileOutputer.h"
#include "ModuleFolders/FileReader/FileReader.h"
#include "ModuleFolders/PluginHost/PluginManager.h"
#include "ModuleFolders/ProjectSession/ProjectSession.h"
#include "ModuleFolders/SimpleExecutor/SimpleExecutor.h"
#include "ModuleFolders/TaskExecutor/TaskExecutor.h"
#include "UserInterface/AppWindow/AppFluentWindow.h"

namespace lirane::ui {

// The long-lived components of the window application. Members are destroyed in reverse
// order: the window and its pages before the session they drive, the task executor (which
// waits for a running task) before the components the task uses, the plugin host last.
struct AppComponents {
    std::unique_ptr<PluginManager> plugin_manager;
    std::unique_ptr<CacheManager> cache_manager;
    std::unique_ptr<FileReader> file_reader;
    std::unique_ptr<FileOutputer> file_outputer;
    std::unique_ptr<TaskExecutor> task_executor;
    std::unique_ptr<ProjectSession> project_session;
    std::unique_ptr<AppFluentWindow> main_window;
    std::unique_ptr<SimpleExecutor> simple_executor;
};

// Builds the components in their fixed order on the interface thread, announcing each step
// through `progress` (the splash). Plugins exist before the reader and writer register their
// classes; the session, which alone starts tasks, exists before the pages that drive it.
AppComponents build_app_components(const QString& version,
                                   const std::function<void(const QString&)>& progress,
                                   TaskTimings task_timings = {});

} // namespace lirane::ui
