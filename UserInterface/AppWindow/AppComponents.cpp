#include "UserInterface/AppWindow/AppComponents.h"

#include "ModuleFolders/Formats/BuiltinFormats.h"

#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

AppComponents build_app_components(const QString& version,
                                   const std::function<void(const QString&)>& progress,
                                   TaskTimings task_timings) {
    AppComponents components;
    progress(tr_ui("正在加载插件管理器... (10%)"));
    components.plugin_manager = std::make_unique<PluginManager>();

    progress(tr_ui("正在加缓存器... (15%)"));
    components.cache_manager = std::make_unique<CacheManager>();

    progress(tr_ui("正在加载文件读写器... (25%)"));
    components.file_reader = std::make_unique<FileReader>(builtin_readers());
    components.file_outputer = std::make_unique<FileOutputer>(builtin_writers());

    progress(tr_ui("正在加载任务执行器... (40%)"));
    components.task_executor =
        std::make_unique<TaskExecutor>(*components.plugin_manager, *components.cache_manager,
                                       *components.file_outputer, task_timings);
    components.project_session = std::make_unique<ProjectSession>(
        ProjectSession::stored_settings(), *components.cache_manager, *components.file_reader,
        *components.task_executor);

    progress(tr_ui("正在加载核心组件... (50%)"));
    components.main_window = std::make_unique<AppFluentWindow>(
        ss(version), *components.plugin_manager, *components.project_session);

    progress(tr_ui("正在加载简易执行器... (60%)"));
    components.simple_executor = std::make_unique<SimpleExecutor>();

    progress(tr_ui("启动完成，正在打开应用... (100%)"));
    return components;
}

} // namespace lirane::ui
