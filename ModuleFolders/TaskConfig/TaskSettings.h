#pragma once

#include "Base/Json.h"
#include "Base/TaskType.h"
#include "ModuleFolders/TaskConfig/PlatformRun.h"
#include "ModuleFolders/TaskConfig/ProjectPaths.h"

#include <chrono>
#include <string>

namespace lirane {

// The settings one task works with: taken once when it starts, with everything the task
// derives from them (its platform, the number of parallel requests) computed before the value
// exists. Handed down by const reference; nothing changes it and nothing below it reads the
// settings store, so a change made while a task runs counts from the next task.
struct TaskSettings {
    TaskType mode = TaskType::TRANSLATION;
    // Every setting as taken, for the parts that read the rule tables and prompt texts.
    Json all = Json::object();
    ProjectPaths paths;
    PlatformRun platform;
    int thread_count = 1;

    std::string project_type;
    std::string source_language;
    std::string target_language;
    std::chrono::seconds request_timeout{120};
    long long round_limit = 10;
    bool limit_by_tokens = true;
    long long lines_limit = 10;
    long long tokens_limit = 1024;
    long long previous_lines = 0; // context lines before each chunk, for the task's mode
    // Polishing: whether the translations (rather than the sources) are polished.
    bool polishes_translation = true;

    // The settings of a task of `mode` over the project in `paths`; resolves the platform
    // chosen for the mode (throws std::runtime_error when there is none) and the thread count
    // (which may ask a local server for its slots).
    static TaskSettings for_task(Json settings, TaskType mode, ProjectPaths paths,
                                 const SlotQuery& slot_query = get_llama_cpp_slots_num);
    // The same without a platform: what an export of the project needs.
    static TaskSettings without_platform(Json settings, ProjectPaths paths);
    // The settings of a one-off job: the platform chosen for `mode`, one request at a time.
    static TaskSettings for_job(Json settings, TaskType mode);
};

} // namespace lirane
