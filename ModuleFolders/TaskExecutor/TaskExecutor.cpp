/*
 * Runs one translation or polishing task at a time on its own thread. That thread derives the
 * settings, sends the remaining items in chunks round after round, and then applies plugins and
 * script conversion and writes the output. Within a round, workers draw units from a shared
 * counter and add each result to the project's statistics. A stop request travels through
 * work_status: the rounds and the request channel poll it, and a watcher thread announces the end
 * once the task has set TASKSTOPPED.
 */
#include "ModuleFolders/TaskExecutor/TaskExecutor.h"

#include "Base/ConfigKeys.h"
#include "Base/Console.h"
#include "Base/ConsoleTable.h"
#include "Base/StringUtil.h"
#include "ModuleFolders/ChunkPipeline/TaskRecipe.h"
#include "ModuleFolders/TaskExecutor/BasePrompt.h"
#include "ModuleFolders/TaskExecutor/PolisherTask.h"
#include "ModuleFolders/TaskExecutor/ScriptConverter.h"
#include "ModuleFolders/TaskExecutor/TranslatorTask.h"
#include "ModuleFolders/TranslatorUtil/TranslatorUtil.h"

#include <condition_variable>
#include <fmt/format.h>
#include <mutex>
#include <pthread.h>

namespace lirane {

namespace {

// Which items a round works on and how they are chunked.
struct Selection {
    TranslationStatus status;
    // Can differ from the task's own mode: polishing source texts cuts its chunks the way a
    // translation does.
    TaskType chunk_mode;
};

// A polished item gets the status POLISHED and so drops out of either selection, which is how the
// remaining count shrinks from round to round.
Selection selection_for(const TaskSettings& settings) {
    if (settings.mode == TaskType::TRANSLATION || !settings.polishes_translation) {
        return {TranslationStatus::UNTRANSLATED, TaskType::TRANSLATION};
    }
    return {TranslationStatus::TRANSLATED, TaskType::POLISH};
}

// The proxy switch with an empty address sends every request directly; the user who
// switched it on is told so once per task rather than left to wonder.
void note_proxy_without_address(const Json& settings) {
    if (setting_value(settings, config_key::PROXY_ENABLE) &&
        is_blank(setting_value(settings, config_key::PROXY_URL))) {
        Base::warning(Base::tra("网络代理已启用，但代理地址为空：本次任务不使用代理"));
    }
}

} // namespace

TaskExecutor::TaskExecutor(PluginManager& plugin_manager, CacheManager& cache_manager,
                           FileOutputer& file_outputer, TaskTimings timings)
    : plugin_manager_(plugin_manager), cache_manager_(cache_manager), file_outputer_(file_outputer),
      timings_(timings) {
    subscribe(Event::TASK_STOP, [this](Event, const Json&) { on_task_stop(); });
    // Shutting down raises the same flag as a stop but starts no watcher; the destructor does the
    // waiting.
    subscribe(Event::APP_SHUT_DOWN, [](Event, const Json&) { work_status.store(Status::STOPING); });
}

TaskExecutor::~TaskExecutor() {
    // Both threads use this object's members, so they have to end before any member is destroyed.
    wait_for_task();
}

bool TaskExecutor::task_running() const {
    return task_running_.load();
}

void TaskExecutor::wait_for_task() {
    // The task thread is joined first because it sets the status that the watcher is waiting for.
    if (task_thread_.joinable()) {
        task_thread_.join();
    }
    if (stop_watcher_.joinable()) {
        stop_watcher_.join();
    }
}

bool TaskExecutor::start_task(Json settings, ProjectPaths paths, TaskType mode, bool continuing) {
    // Refused before anything is touched, so a wrong mode leaves the cache and the previous task's
    // state as they were.
    if (mode != TaskType::TRANSLATION && mode != TaskType::POLISH) {
        error(fmt::format("非法的翻译模式：{}，请检查配置文件 ...", static_cast<int>(mode)));
        return false;
    }
    if (task_thread_.joinable()) {
        task_thread_.join(); // the previous task has ended: its status went through TASKSTOPPED
    }
    // A watcher of the previous task's stop that has not looked since must not wait for this
    // task's end; its wait ends at once.
    stop_watcher_.request_stop();
    if (stop_watcher_.joinable()) {
        stop_watcher_.join();
    }
    cache_manager_.begin_task(continuing, paths.translation_output);
    // Set here and not on the new thread, so that task_running() does not report idle while that
    // thread is still starting up.
    task_running_ = true;
    task_thread_ =
        std::jthread([this, settings = std::move(settings), paths = std::move(paths), mode,
                      continuing] { run_task(settings, paths, mode, continuing); });
    return true;
}

void TaskExecutor::on_task_stop() {
    // Only a running task is stopped, and only once: a second stop, or one arriving after the
    // task has ended, changes nothing, so the interface thread never waits here.
    Status running = Status::TASKING;
    if (!task_running_ || !work_status.compare_exchange_strong(running, Status::STOPING)) {
        return;
    }
    // A watcher left from an earlier task has ended: start_task ends it before a new task.
    stop_watcher_ = std::jthread([this](std::stop_token stop) {
        std::mutex mutex;
        std::condition_variable_any woken;
        std::unique_lock lock(mutex);
        while (!stop.stop_requested()) {
            if (work_status.load() == Status::TASKSTOPPED) {
                info("翻译任务已停止 ...");
                emit(Event::TASK_STOP_DONE);
                return;
            }
            // Nothing notifies this condition variable and its predicate is false, so the call is
            // a sleep of one interval that a stop request on the token cuts short.
            woken.wait_for(lock, stop, timings_.stop_watch_interval, [] { return false; });
        }
    });
}

// Gives an empty object when there is no project or it has no statistics yet.
Json TaskExecutor::statistics_map() const {
    const auto project = cache_manager_.project();
    const auto stats = project ? project->stats_data() : nullptr;
    return stats ? stats->to_dict() : Json::object();
}

void TaskExecutor::run_task(Json settings, ProjectPaths paths, TaskType mode, bool continuing) {
    // Set before the settings are derived, so a stop that arrives while the platform is being
    // resolved is accepted and takes effect at the first round.
    work_status.store(Status::TASKING);
    outcome_ = TaskOutcome::None;
    try {
        // Taken here rather than by the caller: a local platform is asked for its slots.
        const auto task = TaskSettings::for_task(std::move(settings), mode, std::move(paths));
        // False means a stop: run_rounds has already set TASKSTOPPED and the watcher sends the
        // event, so neither is repeated here and no output is written.
        if (run_rounds(task, continuing)) {
            finish_task(task);
        } else {
            outcome_ = TaskOutcome::Stopped;
        }
    } catch (const std::exception& e) {
        // An exception that left the thread function would end the whole process. It is reported
        // here instead, and the status and event below release whoever waits for the task.
        error(fmt::format("{} ... {}",
                          mode == TaskType::TRANSLATION ? "翻译任务错误" : "润色任务错误",
                          Console::escape(e.what())));
        outcome_ = TaskOutcome::Failed;
        work_status.store(Status::TASKSTOPPED);
        emit(Event::TASK_STOP_DONE);
    }
    // Every unit has returned by now. Results that arrived after the savers stopped (the
    // window was closed while requests were in flight) are written here, before the process
    // may end.
    cache_manager_.save_if_requested();
    // Cleared last, so the task counts as running until the final save is done.
    task_running_ = false;
}

bool TaskExecutor::run_rounds(const TaskSettings& settings, bool continuing) {
    const bool translating = settings.mode == TaskType::TRANSLATION;
    note_proxy_without_address(settings.all);
    // Set anew for each task, because the limiter is a member that outlives the task and the
    // platform may have changed.
    request_limiter_.set_limit(settings.platform.tpm_limit, settings.platform.rpm_limit);

    const auto project = cache_manager_.project();
    if (!project) {
        // Caught in run_task, which ends the task as failed.
        throw std::runtime_error("no project is loaded");
    }
    auto stats = project->stats_data();
    // A continued project without statistics starts a record of its own, which needs its
    // total as much as a new task's.
    const bool fresh_stats = !continuing || !stats;
    if (fresh_stats) {
        stats = std::make_shared<CacheProjectStatistics>();
        project->set_stats_data(stats);
    } else {
        // A continued task keeps its counts of lines, tokens and requests. The start time and the
        // completion tokens begin again, so those two cover the current run alone.
        auto scope = stats->atomic_scope();
        stats->start_time = CacheProjectStatistics::now();
        stats->total_completion_tokens = 0;
    }
    emit(Event::TASK_UPDATE, statistics_map());
    // Plugins get this copy, so nothing they write to it reaches the settings of the task.
    Json plugin_settings = settings.all;
    // Sent before the items are first counted, so changes that plugins make to them here are part
    // of that count.
    plugin_manager_.broadcast_event("text_filter", plugin_settings, project.get());
    if (translating) {
        plugin_manager_.broadcast_event("preprocess_text", plugin_settings, project.get());
    }

    // One channel for the whole task, so the platform's keys take turns across rounds.
    RequestChannel channel(
        settings.platform, settings.request_timeout, request_limiter_,
        [] { return work_status.load() == Status::STOPING; }, timings_.limiter_retry);
    const auto selection = selection_for(settings);
    // The cast cannot wrap, because the limit was raised to at least 0 when it was read.
    const auto round_limit = static_cast<std::size_t>(settings.round_limit);
    // The chunk limits are halved after every round; the settings themselves never change.
    auto lines_limit = settings.lines_limit;
    auto tokens_limit = settings.tokens_limit;
    // Makes one pass more than there are rounds, and the last only checks what is left. With a
    // limit of 10, indexes 0 to 9 send requests and index 10 ends the task as complete or with the
    // warning. A limit of 0 sends nothing.
    for (std::size_t round = 0; round <= round_limit; ++round) {
        // Checked before the count, so a stop during the previous round ends the task as stopped
        // even if no items remain.
        if (work_status.load() == Status::STOPING) {
            work_status.store(Status::TASKSTOPPED);
            return false;
        }
        const auto remaining = project->count_items(selection.status);
        if (remaining == 0) {
            info(translating ? "所有文本均已翻译，翻译任务已结束 ..."
                             : "所有文本均已润色，润色任务已结束 ...");
            outcome_ = TaskOutcome::Completed;
            break;
        }
        if (round == round_limit) {
            warning(translating ? "已达到最大翻译轮次，仍有部分文本未翻译，请检查结果 ..."
                                : "已达到最大任务轮次，仍有部分文本未翻译，请检查结果 ...");
            outcome_ = TaskOutcome::RoundLimitReached;
            break;
        }
        // The total is taken once, before any answer arrives; later rounds would see only what is
        // left. A continued record keeps the total it has.
        if (round == 0 && fresh_stats) {
            auto scope = stats->atomic_scope();
            stats->total_line = static_cast<std::int64_t>(remaining);
        }
        // Smaller chunks give items that failed another chance with less text around them. A limit
        // of 10 lines goes 10, 5, 2, 1 and then stays at 1.
        if (round > 0) {
            lines_limit = std::max<long long>(1, lines_limit / 2);
            tokens_limit = std::max<long long>(1, tokens_limit / 2);
        }
        const bool by_tokens = settings.limit_by_tokens;
        const auto limit = by_tokens ? tokens_limit : lines_limit;
        // The limit is raised to 1 here as well, since the first round uses the setting as it was
        // read and a negative value would turn into a huge one in the cast.
        const auto chunks =
            make_item_chunks(*project, by_tokens ? ChunkLimit::TOKENS : ChunkLimit::LINES,
                             static_cast<std::size_t>(std::max<long long>(1, limit)),
                             static_cast<int>(settings.previous_lines), selection.chunk_mode);
        run_round(settings, channel, round, chunks);
    }
    return true;
}

// Prepares every unit on the task thread first and only then starts the workers, so the items are
// read for input before any answer is written to them in this round.
std::size_t TaskExecutor::run_round(const TaskSettings& settings, RequestChannel& channel,
                                    std::size_t round, const ItemChunks& chunks) {
    const bool translating = settings.mode == TaskType::TRANSLATION;
    const auto project = cache_manager_.project();
    info(translating ? "正在生成翻译任务 ..." : "正在生成润色任务 ...");
    const char* label = translating ? "生成翻译任务" : "生成润色任务";
    // Built once per round (the text processor compiles every code pattern) and shared by
    // its units.
    const auto recipe = make_task_recipe(settings);
    // Declared before the units, which keep a reference to it, so that it is destroyed after them.
    const ChunkPipeline pipeline(*recipe, channel);
    std::vector<std::unique_ptr<ChunkTask>> tasks;
    for (std::size_t i = 0; i < chunks.chunks.size(); ++i) {
        if (translating) {
            const auto file = project->get_file(chunks.storage_paths[i]);
            // The source language is settled file by file; a chunk whose file is not found is
            // handled with empty language statistics.
            const auto language = TranslatorUtil::get_source_language_for_file(
                settings.source_language, settings.target_language,
                file ? file->language_stats() : std::vector<LanguageStat>{});
            auto task = std::make_unique<TranslatorTask>(settings, pipeline, language);
            task->set_items(chunks.chunks[i]);
            task->set_previous_items(chunks.previous_items[i]);
            task->prepare(plugin_manager_);
            tasks.push_back(std::move(task));
        } else {
            auto task = std::make_unique<PolisherTask>(settings, pipeline);
            task->set_items(chunks.chunks[i]);
            task->set_previous_items(chunks.previous_items[i]);
            task->prepare();
            tasks.push_back(std::move(task));
        }
        // Prints at every hundredth unit and at the last: 250 units give three updates, at 100,
        // 200 and 250.
        if ((i + 1) % 100 == 0 || i + 1 == chunks.chunks.size()) {
            print(render_progress_bar(label, i + 1, chunks.chunks.size()));
        }
    }
    info(translating ? "已经生成全部翻译任务 ..." : "已经生成全部润色任务 ...");
    log_round_header(settings, round);
    log_base_prompt(settings);

    const auto units = chunks.chunks.size();
    // At least one worker, or the units would never run.
    const auto threads = static_cast<std::size_t>(std::max(1, settings.thread_count));
    info(fmt::format(
        "即将开始执行{}任务，预计任务总数为 {}, 同时执行的任务数量为 {}，请注意保持网络通畅 ...",
        translating ? "翻译" : "润色", units, threads));
    std::this_thread::sleep_for(timings_.before_round);

    // Shared by the workers. Each increment hands out one index, so no unit runs twice, and a fast
    // worker simply takes more of them.
    std::atomic<std::size_t> next{0};
    {
        // Leaving this block joins the threads, so the units, the counter and the other locals
        // they capture by reference stay alive until the last worker is done.
        std::vector<std::jthread> workers;
        // No more workers than units: 3 units with 8 threads allowed start 3.
        for (std::size_t w = 0; w < std::min(threads, units); ++w) {
            workers.emplace_back([&, w] {
                const auto name = fmt::format("translator-{}", w);
                // Linux accepts at most 15 characters for a thread name and rejects a longer one.
                pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
                for (auto index = next++; index < units; index = next++) {
                    try {
                        record_result(settings, tasks[index]->start());
                    } catch (const std::exception& e) {
                        // Caught for each unit, so one failure costs neither the worker nor the
                        // units still waiting.
                        error(fmt::format("翻译任务错误 ... {}", Console::escape(e.what())));
                    }
                    // Freed here, in parallel, rather than all together by the task thread
                    // after the round, which would hold up the next round or the output.
                    tasks[index].reset();
                }
            });
        }
    }
    return units;
}

void TaskExecutor::record_result(const TaskSettings& settings, const Json& result) {
    // An empty result comes from a unit that gave up before sending; it counts neither as a
    // request nor as an error.
    if (result.empty()) {
        return;
    }
    const auto project = cache_manager_.project();
    const auto stats = project ? project->stats_data() : nullptr;
    if (!stats) {
        return;
    }
    Json snapshot;
    {
        // Workers report at the same time, so the sums and the snapshot are made under one lock.
        // The save request and the event follow after it is released.
        auto scope = stats->atomic_scope();
        const long long prompt = result.value("prompt_tokens", 0LL);
        const long long completion = result.value("completion_tokens", 0LL);
        stats->total_requests += 1;
        stats->error_requests += result.value("check_result", false) ? 0 : 1;
        stats->line += result.value("row_count", 0LL);
        // Failed requests add their prompt tokens too. An answer with 800 prompt and 200
        // completion tokens adds 1000 here and 200 to the completion total.
        stats->token += prompt + completion;
        stats->total_completion_tokens += completion;
        stats->time = CacheProjectStatistics::now() - stats->start_time;
        snapshot = stats->to_dict();
    }
    cache_manager_.require_save_to_file(settings.paths.translation_output);
    emit(Event::TASK_UPDATE, std::move(snapshot));
}

void TaskExecutor::log_round_header(const TaskSettings& settings, std::size_t round) {
    const auto& platform = settings.platform;
    // The round index starts at 0 and is shown from 1.
    info(fmt::format("当前轮次 - {}", round + 1));
    info(fmt::format("最大轮次 - {}", settings.round_limit));
    info(fmt::format("项目类型 - {}", settings.project_type));
    if (settings.mode == TaskType::TRANSLATION) {
        info(fmt::format("原文语言 - {}", settings.source_language));
        info(fmt::format("译文语言 - {}", settings.target_language));
    }
    info(fmt::format("接口名称 - {}",
                     Console::escape(platform.name.empty() ? "未知" : platform.name)));
    info(fmt::format("接口地址 - {}", Console::escape(platform.base_url)));
    info(fmt::format("模型名称 - {}", Console::escape(platform.model)));
    info(fmt::format("RPM 限额 - {}", platform.rpm_limit));
    info(fmt::format("TPM 限额 - {}", platform.tpm_limit));
}

void TaskExecutor::log_base_prompt(const TaskSettings& settings) {
    const auto prompt = base_prompt_of_task(settings);
    if (!prompt.empty()) {
        info("本次任务使用以下基础提示词：\n" + Console::escape(prompt));
    }
}

// Returns whether the conversion was switched on, not whether any text changed. An unknown preset
// throws, and in a running task that ends it as failed before the output is written.
bool TaskExecutor::convert_scripts(const TaskSettings& settings, const CacheProject& project) {
    if (!setting_value(settings.all, config_key::RESPONSE_CONVERSION_TOGGLE)) {
        return false;
    }
    const auto preset = setting_value(settings.all, config_key::OPENCC_PRESET);
    info(fmt::format("已启动自动简繁转换功能，正在使用 {} 配置进行字形转换 ...",
                     Console::escape(preset)));
    // The project is const but its items are not: their texts are replaced in place, so the cache
    // saved afterwards holds the converted text too.
    ScriptConverter(preset).convert_project(project);
    return true;
}

void TaskExecutor::write_project(const TaskSettings& settings, const CacheProject& project,
                                 const std::filesystem::path& folder) const {
    // The input folder is passed along with the target. Nothing here changes the task's status,
    // which lets tasks and manual exports share it.
    file_outputer_.output_translated_content(project, folder, settings.paths.input,
                                             OutputSettings::from_settings(settings.all));
}

void TaskExecutor::finish_task(const TaskSettings& settings) {
    const bool translating = settings.mode == TaskType::TRANSLATION;
    std::this_thread::sleep_for(timings_.before_output);
    const auto project = cache_manager_.project();
    Json plugin_settings = settings.all;
    if (translating) {
        // Plugins come before the conversion, so text they write is converted as well. Polishing
        // tasks skip both steps.
        plugin_manager_.broadcast_event("postprocess_text", plugin_settings, project.get());
        convert_scripts(settings, *project);
    }
    // The cache is written while the files are: both only read the project from here on.
    // (The plugins and the conversion above may have changed translations.)
    cache_manager_.save_in_background(settings.paths.translation_output);
    const auto& output =
        translating ? settings.paths.translation_output : settings.paths.polishing_output;
    write_project(settings, *project, output);
    info(fmt::format("{}结果已保存至 {} 目录 ...", translating ? "翻译" : "润色",
                     Console::escape(output.string())));
    if (outcome_ == TaskOutcome::None) {
        outcome_ = TaskOutcome::Completed;
    }
    // Outcome and status are set before the event goes out, so a listener that reads them sees the
    // finished state. The completion notices follow once the files are written.
    work_status.store(Status::TASKSTOPPED);
    emit(Event::TASK_STOP_DONE);
    plugin_manager_.broadcast_event(translating ? "translation_completed" : "polish_completed",
                                    plugin_settings, project.get());
    emit(Event::TASK_COMPLETED);
}

// Works on the caller's thread and lets exceptions through to it, unlike a task, which reports
// them itself. The task status and outcome stay untouched.
void TaskExecutor::manual_export(const TaskSettings& settings,
                                 const std::filesystem::path& export_path) {
    info("正在读取数据，准备输出中 ...");
    const auto project = cache_manager_.project();
    if (!project) {
        throw std::runtime_error("No project is open; there is nothing to export");
    }
    Json plugin_settings = settings.all;
    plugin_manager_.broadcast_event("manual_export", plugin_settings, project.get());
    if (convert_scripts(settings, *project)) {
        info("简繁转换完成。");
    }
    write_project(settings, *project, export_path);
    info(fmt::format("翻译结果已成功保存至 {} 目录。", Console::escape(export_path.string())));
}

} // namespace lirane
