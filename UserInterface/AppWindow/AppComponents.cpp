/*
 * Starts the engine, then the window over it, and turns each engine step into a translated message
 * with a fixed percentage. The engine's steps cover 10 to 45 percent; the builder adds 50 before
 * the window and 100 after it.
 */
#include "UserInterface/AppWindow/AppComponents.h"

#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

namespace {

QString step_message(EngineStep step) {
    switch (step) {
    case EngineStep::PLUGINS:
        return tr_ui("正在加载插件管理器... (10%)");
    case EngineStep::CACHE:
        return tr_ui("正在加缓存器... (15%)");
    case EngineStep::FILES:
        return tr_ui("正在加载文件读写器... (25%)");
    case EngineStep::TASKS:
        return tr_ui("正在加载任务执行器... (40%)");
    case EngineStep::JOBS:
        return tr_ui("正在加载简易执行器... (45%)");
    }
    return {};
}

} // namespace

AppComponents build_app_components(const QString& version,
                                   const std::function<void(const QString&)>& progress,
                                   TaskTimings task_timings) {
    AppComponents components;
    // The step callback only borrows `progress`, so it must not be called after this function
    // returns.
    components.engine = std::make_unique<Engine>(EngineOptions{
        .task_timings = task_timings,
        .on_step = [&progress](EngineStep step) { progress(step_message(step)); },
    });

    progress(tr_ui("正在加载核心组件... (50%)"));
    // The window takes what the engine hands out, so the engine has to exist first.
    components.main_window = std::make_unique<AppFluentWindow>(
        ss(version), components.engine->plugins(), components.engine->session());

    progress(tr_ui("启动完成，正在打开应用... (100%)"));
    return components;
}

} // namespace lirane::ui
