// lirane-cli translate / polish: runs a whole task headless, through the same TASK_START road
// as the window, with a live progress line; Ctrl-C stops it cleanly with the cache saved.
#include "Base/Base.h"
#include "Base/ConfigKeys.h"
#include "Base/Console.h"
#include "Base/EventLoop.h"
#include "Base/PluginManager.h"
#include "Base/Tokenizer.h"
#include "ModuleFolders/Cache/CacheManager.h"
#include "ModuleFolders/FileOutputer/FileOutputer.h"
#include "ModuleFolders/FileReader/FileReader.h"
#include "ModuleFolders/TaskExecutor/TaskExecutor.h"
#include "cli/CliCommand.h"
#include "cli/ProgressLine.h"
#include "cli/SettingsOptions.h"

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <fmt/format.h>
#include <mutex>
#include <thread>

namespace lirane::cli {

namespace {

// The fixed waits of a task (before each round, before writing, between limiter tries). The
// benchmarks set LIRANE_TASK_WAITS_MS=0 to measure the pipeline itself.
TaskTimings task_timings() {
    TaskTimings timings;
    if (const char* value = std::getenv("LIRANE_TASK_WAITS_MS")) {
        const std::chrono::milliseconds wait{std::strtol(value, nullptr, 10)};
        timings.before_round = timings.before_output = wait;
        timings.limiter_retry = std::max(wait, std::chrono::milliseconds(1));
    }
    return timings;
}

// Exit statuses of a task, besides 0 (nothing left to do) and EXIT_USAGE.
constexpr int EXIT_STOPPED = 2;
constexpr int EXIT_ROUND_LIMIT = 3;
constexpr int EXIT_NOT_STARTED = 4;

std::atomic<bool> interrupted{false};

void on_interrupt(int) {
    interrupted = true;
}

// The output folder a task of these settings will use (derived beside the input when
// auto_set_output_path is on, as the task itself derives it).
std::filesystem::path output_folder_of(const Json& config, TaskType mode) {
    if (config_value(config, config_key::AUTO_SET_OUTPUT_PATH).get<bool>()) {
        const auto input = std::filesystem::absolute(
            config_value(config, config_key::LABEL_INPUT_PATH).get<std::string>());
        return input.lexically_normal().parent_path() /
               (mode == TaskType::POLISH ? "PolishingOutput" : "LiraneOutput");
    }
    return config_value(config, mode == TaskType::POLISH ? config_key::POLISHING_OUTPUT_PATH
                                                         : config_key::LABEL_OUTPUT_PATH)
        .get<std::string>();
}

// Applies the command line to the settings, as the window's pages would store them.
void store_options(const CommandOptions& options, TaskType mode) {
    auto config = Base::load_config();
    if (const auto input = options.value("--input")) {
        config[config_key::LABEL_INPUT_PATH] = user_path(*input).string();
    }
    if (const auto output = options.value("--output")) {
        config[config_key::AUTO_SET_OUTPUT_PATH] = false;
        config[mode == TaskType::POLISH ? config_key::POLISHING_OUTPUT_PATH
                                        : config_key::LABEL_OUTPUT_PATH] =
            user_path(*output).string();
    }
    if (const auto cache = options.value("--cache")) {
        config[config_key::LABEL_OUTPUT_PATH] = user_path(*cache).string();
    }
    if (const auto type = options.value("--type")) {
        config[config_key::TRANSLATION_PROJECT] = *type;
    }
    if (const auto platform = options.value("--platform")) {
        auto settings = config_value(config, config_key::API_SETTINGS);
        settings[mode == TaskType::POLISH ? "polish" : "translate"] = *platform;
        config[config_key::API_SETTINGS] = settings;
    }
    Base::save_config(config);
}

// The project the task works on: the saved cache when continuing (or polishing), else the
// input read afresh. Null, after an error line, when there is nothing to work on.
CacheProjectPtr load_project(const Json& config, TaskType mode, bool continuing,
                             CacheManager& cache_manager) {
    if (continuing || mode == TaskType::POLISH) {
        const std::filesystem::path cache_folder =
            config_value(config, config_key::LABEL_OUTPUT_PATH).get<std::string>();
        const auto translation_output = mode == TaskType::POLISH
                                            ? cache_folder
                                            : output_folder_of(config, TaskType::TRANSLATION);
        cache_manager.load_from_file(translation_output);
        if (auto project = cache_manager.project()) {
            return project;
        }
        if (mode == TaskType::POLISH && !continuing) {
            Base::info("No translation cache in " + Console::escape(translation_output.string()) +
                       "; polishing the input as read");
        } else {
            Base::warning("No saved cache in " + Console::escape(translation_output.string()) +
                          "; starting afresh");
        }
    }
    const FileReader file_reader;
    auto project = file_reader.read_files(
        config_value(config, config_key::TRANSLATION_PROJECT).get<std::string>(),
        config_value(config, config_key::LABEL_INPUT_PATH).get<std::string>(),
        config_value(config, config_key::LABEL_INPUT_EXCLUDE_RULE).get<std::string>());
    if (project && project->count_items() > 0) {
        cache_manager.load_from_project(project);
    }
    return project;
}

int run_task_command(TaskType mode, const std::vector<std::string>& arguments) {
    std::vector<std::string> rest;
    bool continuing = false;
    for (const auto& argument : arguments) {
        if (argument == "--continue") {
            continuing = true;
        } else {
            rest.push_back(argument);
        }
    }
    const auto options =
        parse_settings_options(rest, {"--input", "--output", "--type", "--platform", "--cache"});
    if (!options) {
        return EXIT_USAGE;
    }
    store_options(*options, mode);
    const auto config = Base::load_config();

    // The long-lived components, in the order the window builds them.
    PluginManager plugin_manager;
    CacheManager cache_manager;
    FileOutputer file_outputer;
    TaskExecutor task_executor(plugin_manager, cache_manager, file_outputer, task_timings());

    // The first round's chunking counts tokens: the tokenizer loads on another core while the
    // project is read, instead of after it. A failure shows when the chunking needs it.
    std::jthread tokenizer_loader([] {
        try {
            Tokenizer::cl100k_base();
        } catch (const std::exception&) {
        }
    });
    CacheProjectPtr project;
    try {
        project = load_project(config, mode, continuing, cache_manager);
    } catch (const std::exception& e) {
        Base::error("Could not start: " + Console::escape(e.what()));
        return EXIT_NOT_STARTED;
    }
    if (!project || project->count_items() == 0) {
        Base::error("Could not start: the input holds nothing to work on");
        return EXIT_NOT_STARTED;
    }

    EventLoop loop;
    EventBus::instance().set_dispatcher(&loop);
    ProgressLine progress;
    auto& bus = EventBus::instance();
    const auto on_update = bus.subscribe(Event::TASK_UPDATE,
                                         [&](Event, const Json& stats) { progress.update(stats); });
    const auto on_done =
        bus.subscribe(Event::TASK_STOP_DONE, [&](Event, const Json&) { loop.quit(); });

    interrupted = false;
    std::signal(SIGINT, on_interrupt);
    std::jthread interrupt_watcher([](std::stop_token stop) {
        // A signal handler can only set the flag, so the watcher looks every 100 ms; its wait
        // ends at once when the task is over, so leaving never waits for the next look.
        std::mutex mutex;
        std::condition_variable_any looked_at;
        std::unique_lock lock(mutex);
        bool sent = false;
        while (!stop.stop_requested()) {
            if (interrupted && !sent) {
                sent = true;
                Base::warning("Stopping: the requests already sent finish first ...");
                EventBus::instance().emit(Event::TASK_STOP);
            }
            looked_at.wait_for(lock, stop, std::chrono::milliseconds(100), [] { return false; });
        }
    });

    Base::work_status.store(Status::IDLE);
    bus.emit(Event::TASK_START,
             {{"continue_status", continuing}, {"current_mode", static_cast<int>(mode)}});
    loop.run();
    task_executor.wait_for_task();
    interrupt_watcher.request_stop();
    std::signal(SIGINT, SIG_DFL);
    progress.finish();

    // Whatever happened, the cache on disk holds every result received.
    const auto current = cache_manager.project();
    if (current && current->stats_data()) {
        try {
            cache_manager.set_save_target(
                config_value(Base::load_config(), config_key::LABEL_OUTPUT_PATH)
                    .get<std::string>());
            cache_manager.save_to_file();
        } catch (const std::exception& e) {
            Base::error("Could not save the project cache: " + Console::escape(e.what()));
        }
    }
    bus.unsubscribe(on_update);
    bus.unsubscribe(on_done);
    bus.set_dispatcher(nullptr);

    switch (task_executor.last_outcome()) {
    case TaskOutcome::Completed:
        return 0;
    case TaskOutcome::Stopped:
        Base::warning("The task was stopped; run again with --continue to finish it.");
        return EXIT_STOPPED;
    case TaskOutcome::RoundLimitReached:
        Base::warning("The round limit was reached with lines left; run again with --continue.");
        return EXIT_ROUND_LIMIT;
    default:
        Base::error("The task could not start; see the error above.");
        return EXIT_NOT_STARTED;
    }
}

const CliCommandRegistration translate_command{{
    "translate",
    "translate [--config FILE] [--input PATH] [--output PATH] [--type TYPE] [--platform TAG] "
    "[--continue]",
    "translate a project; exit status 0 when every line is translated, 2 stopped, 3 round limit "
    "reached, 4 could not start",
    [](const std::vector<std::string>& arguments) {
        return run_task_command(TaskType::TRANSLATION, arguments);
    },
}};

const CliCommandRegistration polish_command{{
    "polish",
    "polish [--config FILE] [--input PATH] [--output PATH] [--cache FOLDER] [--platform TAG] "
    "[--continue]",
    "polish a translated project (its cache in --cache, else the translation output folder)",
    [](const std::vector<std::string>& arguments) {
        return run_task_command(TaskType::POLISH, arguments);
    },
}};

} // namespace

} // namespace lirane::cli
