#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "ModuleFolders/Engine/Engine.h"
#include "UserInterface/AppWindow/AppFluentWindow.h"

namespace lirane::ui {

// The window application: the engine and the window over it. The window goes first on
// teardown, so nothing it drives is gone while it still lives.
struct AppComponents {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<AppFluentWindow> main_window;
};

// Builds the engine and then the window on the interface thread, announcing each step through
// `progress` (the splash).
AppComponents build_app_components(const QString& version,
                                   const std::function<void(const QString&)>& progress,
                                   TaskTimings task_timings = {});

} // namespace lirane::ui
