#include "ModuleFolders/TaskExecutor/TaskExecutor.h"

#include "Base/ConfigKeys.h"
#include "Base/Console.h"
#include "Base/ConsoleTable.h"
#include "Base/StringUtil.h"
#include "ModuleFolders/TaskConfig/SplitMode.h"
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
    TaskType chunk_mode;
};

Selection selection_for(TaskType mode, const TaskConfig& config) {
    if (mode == TaskType::TRANSLATION ||
        config.value(config_key::POLISHING_MODE_SELECTION) == "source_text_polish") {
        return {TranslationStatus::UNTRANSLATED, TaskType::TRANSLATION};
    }
    return {TranslationStatus::TRANSLATED, TaskType::POLISH};
}

// The proxy switch with an empty address sends every request directly; the user who
// switched it on is told so once per task rather than left to wonder.
void note_proxy_without_address(const TaskConfig& config) {
    if (config.get(config_key::PROXY_ENABLE) && is_blank(config.get(config_key::PROXY_URL))) {
        Base::warning(Base::tra("网络代理已启用，但代理地址为空：本次任务不使用代理"));
    }
}

} // namespace

TaskExecutor::TaskExecutor(PluginManager& plugin_manager, CacheManager& cache_manager,
                           FileOutputer& file_outputer, TaskTimings timings)
    : plugin_manager_(plugin_manager), cache_manager_(cache_manager), file_outputer_(file_outputer),
      timings_(timings) {
    subscribe(Event::TASK_STOP, [this](Event, const Json&) { on_task_stop(); });
    subscribe(Event::APP_SHUT_DOWN, [](Event, const Json&) { work_status.store(Status::STOPING); });
}

TaskExecutor::~TaskExecutor() {
    wait_for_task();
}

bool TaskExecutor::task_running() const {
    return task_running_.load();
}

void TaskExecutor::wait_for_task() {
    if (task_thread_.joinable()) {
        task_thread_.join();
    }
    if (stop_watcher_.joinable()) {
        stop_watcher_.join();
    }
}

bool TaskExecutor::start_task(std::shared_ptr<TaskConfig> config, TaskType mode, bool continuing) {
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
    config_ = std::move(config);
    cache_manager_.begin_task(continuing, config_->paths().translation_output);
    task_running_ = true;
    task_thread_ = std::jthread([this, mode, continuing] { run_task(mode, continuing); });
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
            woken.wait_for(lock, stop, timings_.stop_watch_interval, [] { return false; });
        }
    });
}

Json TaskExecutor::statistics_map() const {
    const auto project = cache_manager_.project();
    const auto stats = project ? project->stats_data() : nullptr;
    return stats ? stats->to_dict() : Json::object();
}

void TaskExecutor::run_task(TaskType mode, bool continuing) {
    work_status.store(Status::TASKING);
    outcome_ = TaskOutcome::None;
    try {
        if (run_rounds(mode, continuing)) {
            finish_task(mode);
        } else {
            outcome_ = TaskOutcome::Stopped;
        }
    } catch (const std::exception& e) {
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
    task_running_ = false;
}

bool TaskExecutor::run_rounds(TaskType mode, bool continuing) {
    const bool translating = mode == TaskType::TRANSLATION;
    config_->prepare_for_translation(mode);
    note_proxy_without_address(*config_);
    request_limiter_.set_limit(config_->tpm_limit, config_->rpm_limit);

    const auto project = cache_manager_.project();
    if (!project) {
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
        auto scope = stats->atomic_scope();
        stats->start_time = CacheProjectStatistics::now();
        stats->total_completion_tokens = 0;
    }
    emit(Event::TASK_UPDATE, statistics_map());
    Json settings = config_->settings();
    plugin_manager_.broadcast_event("text_filter", settings, project.get());
    if (translating) {
        plugin_manager_.broadcast_event("preproces_text", settings, project.get());
    }

    const auto selection = selection_for(mode, *config_);
    const auto round_limit =
        static_cast<std::size_t>(std::max<long long>(0, config_->get(config_key::ROUND_LIMIT)));
    // The chunk limits are halved after every round; the snapshot itself never changes.
    auto lines_limit = config_->get(config_key::LINES_LIMIT);
    auto tokens_limit = config_->get(config_key::TOKENS_LIMIT);
    const bool by_tokens = split_mode(config_->settings()) == SplitMode::TOKENS;
    for (std::size_t round = 0; round <= round_limit; ++round) {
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
        if (round == 0 && fresh_stats) {
            auto scope = stats->atomic_scope();
            stats->total_line = static_cast<std::int64_t>(remaining);
        }
        if (round > 0) {
            lines_limit = std::max<long long>(1, lines_limit / 2);
            tokens_limit = std::max<long long>(1, tokens_limit / 2);
        }
        const auto limit = by_tokens ? tokens_limit : lines_limit;
        const auto previous = config_->get(translating ? config_key::PRE_LINE_COUNTS
                                                       : config_key::POLISHING_PRE_LINE_COUNTS);
        const auto chunks = cache_manager_.generate_item_chunks(
            by_tokens ? "token" : "line", static_cast<std::size_t>(std::max<long long>(1, limit)),
            static_cast<int>(previous), selection.chunk_mode);
        run_round(mode, round, chunks);
    }
    return true;
}

std::size_t TaskExecutor::run_round(TaskType mode, std::size_t round, const ItemChunks& chunks) {
    const bool translating = mode == TaskType::TRANSLATION;
    const auto project = cache_manager_.project();
    info(translating ? "正在生成翻译任务 ..." : "正在生成润色任务 ...");
    std::vector<std::unique_ptr<TranslatorTask>> translator_tasks;
    std::vector<std::unique_ptr<PolisherTask>> polisher_tasks;
    const auto source_language = config_->get(config_key::SOURCE_LANGUAGE);
    const auto target_language = config_->get(config_key::TARGET_LANGUAGE);
    const char* label = translating ? "生成翻译任务" : "生成润色任务";
    // Built once per round from the round's settings and shared by its units.
    const auto text_processor =
        translating
            ? std::make_shared<const TextProcessor>(config_->settings(), TextProcessor::REGEX_FILE,
                                                    config_->vendor().placeholder_style)
            : nullptr;
    const auto polish_processor =
        translating ? nullptr : std::make_shared<const PolishTextProcessor>(config_->settings());
    for (std::size_t i = 0; i < chunks.chunks.size(); ++i) {
        if (translating) {
            const auto file = project->get_file(chunks.storage_paths[i]);
            const auto language = TranslatorUtil::get_source_language_for_file(
                source_language, target_language,
                file ? file->language_stats() : std::vector<LanguageStat>{});
            auto task =
                std::make_unique<TranslatorTask>(*config_, plugin_manager_, request_limiter_,
                                                 text_processor, language, timings_.limiter_retry);
            task->set_items(chunks.chunks[i]);
            task->set_previous_items(chunks.previous_items[i]);
            task->prepare(config_->vendor().prompt_flavour);
            translator_tasks.push_back(std::move(task));
        } else {
            auto task = std::make_unique<PolisherTask>(*config_, plugin_manager_, request_limiter_,
                                                       polish_processor, timings_.limiter_retry);
            task->set_items(chunks.chunks[i]);
            task->set_previous_items(chunks.previous_items[i]);
            task->prepare();
            polisher_tasks.push_back(std::move(task));
        }
        if ((i + 1) % 100 == 0 || i + 1 == chunks.chunks.size()) {
            print(render_progress_bar(label, i + 1, chunks.chunks.size()));
        }
    }
    info(translating ? "已经生成全部翻译任务 ..." : "已经生成全部润色任务 ...");
    log_round_header(mode, round);
    log_base_prompt(mode);

    const auto units = chunks.chunks.size();
    const auto threads = static_cast<std::size_t>(std::max(1, config_->actual_thread_counts));
    info(fmt::format(
        "即将开始执行{}任务，预计任务总数为 {}, 同时执行的任务数量为 {}，请注意保持网络通畅 ...",
        translating ? "翻译" : "润色", units, threads));
    std::this_thread::sleep_for(timings_.before_round);

    std::atomic<std::size_t> next{0};
    {
        std::vector<std::jthread> workers;
        for (std::size_t w = 0; w < std::min(threads, units); ++w) {
            workers.emplace_back([&, w] {
                const auto name = fmt::format("translator-{}", w);
                pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
                for (auto index = next++; index < units; index = next++) {
                    try {
                        record_result(translating ? translator_tasks[index]->start()
                                                  : polisher_tasks[index]->start());
                    } catch (const std::exception& e) {
                        error(fmt::format("翻译任务错误 ... {}", Console::escape(e.what())));
                    }
                    // Freed here, in parallel, rather than all together by the task thread
                    // after the round, which would hold up the next round or the output.
                    if (translating) {
                        translator_tasks[index].reset();
                    } else {
                        polisher_tasks[index].reset();
                    }
                }
            });
        }
    }
    return units;
}

void TaskExecutor::record_result(const Json& result) {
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
        auto scope = stats->atomic_scope();
        const long long prompt = result.value("prompt_tokens", 0LL);
        const long long completion = result.value("completion_tokens", 0LL);
        stats->total_requests += 1;
        stats->error_requests += result.value("check_result", false) ? 0 : 1;
        stats->line += result.value("row_count", 0LL);
        stats->token += prompt + completion;
        stats->total_completion_tokens += completion;
        stats->time = CacheProjectStatistics::now() - stats->start_time;
        snapshot = stats->to_dict();
    }
    cache_manager_.require_save_to_file(config_->paths().translation_output);
    emit(Event::TASK_UPDATE, std::move(snapshot));
}

void TaskExecutor::log_round_header(TaskType mode, std::size_t round) {
    const bool translating = mode == TaskType::TRANSLATION;
    info(fmt::format("当前轮次 - {}", round + 1));
    info(fmt::format("最大轮次 - {}", config_->get(config_key::ROUND_LIMIT)));
    info(fmt::format("项目类型 - {}", config_->get(config_key::TRANSLATION_PROJECT)));
    if (translating) {
        info(fmt::format("原文语言 - {}", config_->get(config_key::SOURCE_LANGUAGE)));
        info(fmt::format("译文语言 - {}", config_->get(config_key::TARGET_LANGUAGE)));
    }
    const auto platforms = config_->value(config_key::PLATFORMS);
    const auto entry = platforms.is_object()
                           ? platforms.value(config_->target_platform, Json::object())
                           : Json::object();
    info(fmt::format("接口名称 - {}", Console::escape(entry.value("name", std::string("未知")))));
    info(fmt::format("接口地址 - {}", Console::escape(config_->base_url)));
    info(fmt::format("模型名称 - {}", Console::escape(config_->model)));
    info(fmt::format("RPM 限额 - {}", config_->rpm_limit));
    info(fmt::format("TPM 限额 - {}", config_->tpm_limit));
}

void TaskExecutor::log_base_prompt(TaskType mode) {
    const auto prompt = base_prompt_of_task(*config_, mode);
    if (!prompt.empty()) {
        info("本次任务使用以下基础提示词：\n" + Console::escape(prompt));
    }
}

bool TaskExecutor::convert_scripts(const TaskConfig& config, const CacheProject& project) {
    if (!config.get(config_key::RESPONSE_CONVERSION_TOGGLE)) {
        return false;
    }
    const auto preset = config.get(config_key::OPENCC_PRESET);
    info(fmt::format("已启动自动简繁转换功能，正在使用 {} 配置进行字形转换 ...",
                     Console::escape(preset)));
    ScriptConverter(preset).convert_project(project);
    return true;
}

void TaskExecutor::write_project(const TaskConfig& config, const CacheProject& project,
                                 const std::filesystem::path& folder) const {
    file_outputer_.output_translated_content(project, folder, config.paths().input,
                                             OutputSettings::from_settings(config.settings()));
}

void TaskExecutor::finish_task(TaskType mode) {
    const bool translating = mode == TaskType::TRANSLATION;
    std::this_thread::sleep_for(timings_.before_output);
    const auto project = cache_manager_.project();
    Json settings = config_->settings();
    if (translating) {
        plugin_manager_.broadcast_event("postprocess_text", settings, project.get());
        convert_scripts(*config_, *project);
    }
    // The cache is written while the files are: both only read the project from here on.
    // (The plugins and the conversion above may have changed translations.)
    cache_manager_.save_in_background(config_->paths().translation_output);
    const auto& output =
        translating ? config_->paths().translation_output : config_->paths().polishing_output;
    write_project(*config_, *project, output);
    info(fmt::format("{}结果已保存至 {} 目录 ...", translating ? "翻译" : "润色",
                     Console::escape(output.string())));
    if (outcome_ == TaskOutcome::None) {
        outcome_ = TaskOutcome::Completed;
    }
    work_status.store(Status::TASKSTOPPED);
    emit(Event::TASK_STOP_DONE);
    plugin_manager_.broadcast_event(translating ? "translation_completed" : "polish_completed",
                                    settings, project.get());
    emit(Event::TASK_COMPLETED);
}

void TaskExecutor::manual_export(const TaskConfig& config,
                                 const std::filesystem::path& export_path) {
    info("正在读取数据，准备输出中 ...");
    const auto project = cache_manager_.project();
    if (!project) {
        throw std::runtime_error("No project is open; there is nothing to export");
    }
    Json settings = config.settings();
    plugin_manager_.broadcast_event("manual_export", settings, project.get());
    if (convert_scripts(config, *project)) {
        info("简繁转换完成。");
    }
    write_project(config, *project, export_path);
    info(fmt::format("翻译结果已成功保存至 {} 目录。", Console::escape(export_path.string())));
}

} // namespace lirane
