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
#include "cli/TaskRunSettings.h"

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

// What translate and polish take: the run's settings, and polish also the project by folder.
CommandSyntax task_syntax(TaskType mode) {
    CommandSyntax syntax;
    if (mode == TaskType::POLISH) {
        syntax.options.push_back({"--project", "DIR"});
    }
    const auto& settings = task_setting_options();
    syntax.options.insert(syntax.options.end(), settings.begin(), settings.end());
    syntax.options.push_back({"--continue", ""});
    syntax.options.push_back({"--save", ""});
    return syntax;
}

int run_task_command(TaskType mode, const CommandOptions& options) {
    const bool continuing = options.flag("--continue");
    const auto run_settings = task_run_settings(options, mode);
    if (options.flag("--save")) {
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
        open_project(session, options, mode, continuing);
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

// Where results go unless --output says otherwise, as the output settings page shows it.
std::string output_default(const char* automatic_folder, const char* setting) {
    return fmt::format("; results go to --output, else, with the automatic output folder on (the "
                       "default), to {} beside the input folder, else to the {} folder of the "
                       "settings",
                       automatic_folder, setting);
}

const CliCommandRegistration translate_command{{
    "translate",
    task_syntax(TaskType::TRANSLATION),
    "translate a project (--continue: its saved one); options apply to this run only unless "
    "--save stores them; LANG is a language name of the settings (--source also takes auto)" +
        output_default("LiraneOutput", "translation output") +
        "; exit status 0 when every line is translated, 2 stopped, 3 round limit reached, 4 "
        "could not start",
    [](const CommandOptions& options) { return run_task_command(TaskType::TRANSLATION, options); },
}};

const CliCommandRegistration polish_command{{
    "polish",
    task_syntax(TaskType::POLISH),
    "polish the translated project of --project DIR (its output folder or its input folder; "
    "default: the input's); options apply to this run only unless --save stores them" +
        output_default("PolishingOutput", "polishing output"),
    [](const CommandOptions& options) { return run_task_command(TaskType::POLISH, options); },
}};

} // namespace

} // namespace lirane::cli
