// lirane-cli translate / polish: runs a whole task headless through the same project session
// as the window, with a live progress line; Ctrl-C stops it cleanly with the cache saved.
#include "Base/Base.h"
#include "Base/ConfigKeys.h"
#include "Base/Console.h"
#include "Base/EventLoop.h"
#include "Base/Tokenizer.h"
#include "ModuleFolders/Engine/Engine.h"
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

// This run's values from the command line, laid over the stored settings.
RunSettings run_settings_of(const CommandOptions& options, TaskType mode) {
    RunSettings settings;
    if (const auto input = options.value("--input")) {
        settings.set(config_key::LABEL_INPUT_PATH, user_path(*input).string());
    }
    if (const auto output = options.value("--output")) {
        const auto stored = Base::load_config();
        settings.set(config_key::AUTO_SET_OUTPUT_PATH, false);
        // The other task's folder stays where the stored settings (or the input) put it.
        const auto paths =
            project_paths_for(setting_value(stored, config_key::LABEL_INPUT_PATH), stored);
        settings.set(config_key::LABEL_OUTPUT_PATH, paths.translation_output.string());
        settings.set(config_key::POLISHING_OUTPUT_PATH, paths.polishing_output.string());
        settings.set(mode == TaskType::POLISH ? config_key::POLISHING_OUTPUT_PATH
                                              : config_key::LABEL_OUTPUT_PATH,
                     user_path(*output).string());
    }
    if (const auto type = options.value("--type")) {
        settings.set(config_key::TRANSLATION_PROJECT, *type);
    }
    if (const auto platform = options.value("--platform")) {
        auto chosen = setting_value(Base::load_config(), config_key::API_SETTINGS);
        chosen[mode == TaskType::POLISH ? "polish" : "translate"] = *platform;
        settings.set(config_key::API_SETTINGS, chosen);
    }
    return settings;
}

// Opens the project the task works on: for polishing, the one of --project or the saved
// translation of the input; when continuing, the input's saved project; else the input read
// afresh. Throws when there is nothing to work on.
void open_project(ProjectSession& session, const CommandOptions& options, TaskType mode,
                  bool continuing) {
    const Json settings = session.settings();
    const auto input = setting_value(settings, config_key::LABEL_INPUT_PATH);
    const auto type = setting_value(settings, config_key::TRANSLATION_PROJECT);
    if (const auto project = options.value("--project")) {
        session.open_folder(user_path(*project));
        return;
    }
    if (continuing || mode == TaskType::POLISH) {
        try {
            session.open_saved(input);
            return;
        } catch (const ProjectOpenError& e) {
            if (mode == TaskType::POLISH && !continuing) {
                Base::info(Console::escape(e.what()) + "; polishing the input as read");
            } else {
                Base::warning(Console::escape(e.what()) + "; starting afresh");
            }
        }
    }
    session.open_input(type, input);
}

int run_task_command(TaskType mode, std::vector<std::string> arguments) {
    const bool continuing = take_flag(arguments, "--continue");
    const bool save = take_flag(arguments, "--save");
    std::vector<std::string> known = {"--input", "--output", "--type", "--platform"};
    if (mode == TaskType::POLISH) {
        known.push_back("--project");
    }
    const auto options = parse_settings_options(arguments, known);
    if (!options) {
        return EXIT_USAGE;
    }
    const auto run_settings = run_settings_of(*options, mode);
    if (save) {
        run_settings.save();
    }

    Engine engine({.settings = [&run_settings] { return run_settings.current(); },
                   .task_timings = task_timings()});
    ProjectSession& session = engine.session();
    TaskExecutor& task_executor = engine.tasks();

    // The first round's chunking counts tokens: the tokenizer loads on another core while the
    // project is read, instead of after it. A failure shows when the chunking needs it.
    std::jthread tokenizer_loader([] {
        try {
            Tokenizer::cl100k_base();
        } catch (const std::exception&) {
        }
    });
    try {
        open_project(session, *options, mode, continuing);
    } catch (const std::exception& e) {
        Base::error("Could not start: " + Console::escape(e.what()));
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
    if (session.start_task(mode, continuing)) {
        loop.run();
    }
    task_executor.wait_for_task();
    interrupt_watcher.request_stop();
    std::signal(SIGINT, SIG_DFL);
    progress.finish();

    // Whatever happened, the cache on disk holds every result received.
    const auto current = engine.cache().project();
    if (current && current->stats_data()) {
        try {
            session.save_cache_if_changed();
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
    "[--continue] [--save]",
    "translate a project (--continue: its saved one); options apply to this run only unless "
    "--save stores them; exit status 0 when every line is translated, 2 stopped, 3 round limit "
    "reached, 4 could not start",
    [](const std::vector<std::string>& arguments) {
        return run_task_command(TaskType::TRANSLATION, arguments);
    },
}};

const CliCommandRegistration polish_command{{
    "polish",
    "polish [--config FILE] [--project DIR] [--input PATH] [--output PATH] [--platform TAG] "
    "[--continue] [--save]",
    "polish the translated project of --project DIR (its output folder or its input folder; "
    "default: the input's); options apply to this run only unless --save stores them",
    [](const std::vector<std::string>& arguments) {
        return run_task_command(TaskType::POLISH, arguments);
    },
}};

} // namespace

} // namespace lirane::cli
