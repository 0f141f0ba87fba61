/*
 * Turns a snapshot of the settings into the typed values a task works with. The three factories
 * share one reader for the plain settings and differ in what they add: a task gets a platform and
 * a thread count, a one-off job only the platform, an export neither.
 */
#include "ModuleFolders/TaskConfig/TaskSettings.h"

#include "Base/ConfigKeys.h"
#include "ModuleFolders/TaskConfig/SplitMode.h"

namespace lirane {

namespace {

TaskSettings read_values(Json settings, TaskType mode, ProjectPaths paths) {
    using namespace config_key;
    TaskSettings task;
    task.mode = mode;
    // Filled before the reads below, which go through a reference to this member because the
    // parameter has been moved from. Anything but an object is replaced by an empty one.
    task.all = settings.is_object() ? std::move(settings) : Json::object();
    task.paths = std::move(paths);
    const Json& all = task.all;
    task.project_type = setting_value(all, TRANSLATION_PROJECT);
    task.source_language = setting_value(all, SOURCE_LANGUAGE);
    task.target_language = setting_value(all, TARGET_LANGUAGE);
    task.request_timeout = std::chrono::seconds(setting_value(all, REQUEST_TIMEOUT));
    // A negative limit becomes 0, since the executor casts it to an unsigned count.
    task.round_limit = std::max<long long>(0, setting_value(all, ROUND_LIMIT));
    task.limit_by_tokens = split_mode(all) == SplitMode::TOKENS;
    task.lines_limit = setting_value(all, LINES_LIMIT);
    task.tokens_limit = setting_value(all, TOKENS_LIMIT);
    task.previous_lines =
        setting_value(all, mode == TaskType::POLISH ? POLISHING_PRE_LINE_COUNTS : PRE_LINE_COUNTS);
    task.polishes_translation =
        setting_value(all, POLISHING_MODE_SELECTION) != "source_text_polish";
    return task;
}

} // namespace

TaskSettings TaskSettings::for_task(Json settings, TaskType mode, ProjectPaths paths,
                                    const SlotQuery& slot_query) {
    auto task = read_values(std::move(settings), mode, std::move(paths));
    // The platform comes first because the thread count is worked out from it.
    task.platform = resolve_platform_for(task.all, mode);
    task.thread_count =
        task_thread_count(static_cast<int>(setting_value(task.all, config_key::USER_THREAD_COUNTS)),
                          task.platform, slot_query);
    return task;
}

TaskSettings TaskSettings::without_platform(Json settings, ProjectPaths paths) {
    return read_values(std::move(settings), TaskType::TRANSLATION, std::move(paths));
}

TaskSettings TaskSettings::for_job(Json settings, TaskType mode) {
    auto task = read_values(std::move(settings), mode, {});
    task.platform = resolve_platform_for(task.all, mode);
    return task;
}

} // namespace lirane
