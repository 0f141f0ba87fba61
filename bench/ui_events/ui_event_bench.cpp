// How long the interface thread is busy with one event while the window runs a 20,000-line
// translation against the mock model service: the project page with a file's table open and
// the dashboard shown, switched between the two every two seconds. Every event the
// application delivers is timed (nested deliveries count in their outer one). The target for
// the longest is under 100 ms.
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>

#include "Base/ApplicationFolder.h"
#include "Base/Base.h"
#include "Base/ConfigStore.h"
#include "Base/CredentialStore.h"
#include "Base/EventBus.h"
#include "Base/SessionCredentialStore.h"
#include "MockModelServer.h"
#include "ModuleFolders/Engine/Engine.h"
#include "UserInterface/AppWindow/AppFluentWindow.h"
#include "UserInterface/AppWindow/QtDispatcher.h"
#include "UserInterface/EditView/BottomCommandBar.h"
#include "UserInterface/EditView/EditViewPage.h"
#include "UserInterface/EditView/StartupPage.h"
#include "UserInterface/Widget/FolderDropArea.h"
#include "UserInterface/Widget/FolderDropCard.h"
#include "UserInterface/Widget/SplitButton.h"
#include "UserInterface/Widget/Theme.h"

using namespace lirane;
using namespace lirane::ui;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int FILES = 4;
constexpr int LINES = 20'000;

struct Longest {
    double ms = 0;
    std::string what;
};

// Times every top-level delivery of an event.
class TimingApplication : public QApplication {
public:
    using QApplication::QApplication;

    // depth_ tells an outer delivery from one made while another is still being handled. If a
    // handler sends two events of its own, depth_ is above 0 for both: they are passed on untimed,
    // and the outer event counts once with their time included.
    bool notify(QObject* receiver, QEvent* event) override {
        if (depth_++ > 0) {
            const bool result = QApplication::notify(receiver, event);
            --depth_;
            return result;
        }
        const auto start = Clock::now();
        const bool result = QApplication::notify(receiver, event);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        --depth_;
        // Checked after the delivery, so the depth stays balanced whether or not figures are being
        // kept.
        if (recording) {
            ++events;
            total_ms += ms;
            slow += ms > 16 ? 1 : 0;
            if (ms > longest.ms)
                longest = {ms, std::string(receiver->metaObject()->className()) + " event type " +
                                   std::to_string(static_cast<int>(event->type()))};
        }
        return result;
    }

    bool recording = false;
    long events = 0;
    long slow = 0; // longer than one frame at 60 Hz
    double total_ms = 0;
    Longest longest;

private:
    int depth_ = 0;
};

// Runs the application's event loop, as the program does, until `done` holds.
void run_until(const std::function<bool()>& done) {
    // The condition is polled every 20 ms on the calling thread, between events, so a time
    // measured around this call can run over by about one interval. The polling timer's own events
    // also pass through notify and count while recording is on.
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done())
            loop.quit();
    });
    check.start(20);
    // Skips the loop when the condition already holds, instead of waiting for the first tick.
    if (!done())
        loop.exec();
}

// Writes 4 files of 5,000 lines each. The fixed seed gives the same text on each run, and the line
// number at the end, which starts from 0 in each file, keeps the lines within a file distinct.
void write_project(const std::filesystem::path& folder) {
    static const char* lines[] = {"勇者よ、よくぞ来た！",
                                  "この先は危険だ。気をつけて。",
                                  "宝箱を開けた。ポーションを手に入れた。",
                                  "……本当に、それでいいの？",
                                  "王様は静かに語り始めた。",
                                  "遠い昔、この国には竜が住んでいた。"};
    std::mt19937 random(7);
    std::filesystem::create_directories(folder);
    for (int file = 0; file < FILES; ++file) {
        std::ofstream out(folder / ("part" + std::to_string(file) + ".txt"));
        for (int line = 0; line < LINES / FILES; ++line)
            out << lines[random() % std::size(lines)] << " " << line << "\n";
    }
}

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while the application object is constructed, so the variable
    // has to be set before that. A value the user has already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    enter_application_folder();
    TimingApplication app(argc, argv);

    // Deletes the folder with the input, settings and output when it goes out of scope. It is
    // declared before the server, the engine and the window, so it outlives them.
    QTemporaryDir work;
    const std::filesystem::path root = work.path().toStdString();
    write_project(root / "input");
    // Puts the settings in the temporary folder before the engine and the window are built, so
    // that the save further down goes there and not to the user's own file.
    Base::set_config_store(std::make_shared<ConfigStore>(
        root / "config.json", std::make_shared<SessionCredentialStore>()));
    test::MockModelServer server;

    QtDispatcher dispatcher;
    EventBus::instance().set_dispatcher(&dispatcher);
    {
        // The inner block ends the lives of the window and then the engine while the dispatcher is
        // still installed on the event bus.
        Engine engine(
            {.task_timings = {std::chrono::milliseconds(0), std::chrono::milliseconds(0),
                              std::chrono::milliseconds(10), std::chrono::milliseconds(100)}});
        TaskExecutor& executor = engine.tasks();
        AppFluentWindow window("bench", engine.plugins(), engine.session());
        // The user's choices, made after the pages have filled in their defaults.
        Json config = Base::load_config();
        // Replaces the whole platform table, leaving "mock" as the one entry; the translate and
        // polish settings below both name that tag. The address comes from the server object,
        // which therefore has to exist by now.
        config["platforms"] = {{"mock",
                                {{"name", "Mock"},
                                 {"api_url", server.url() + "/v1"},
                                 {"api_key", "bench-key"},
                                 {"api_format", "OpenAI"},
                                 {"model", "mock-model"},
                                 {"rpm_limit", 1000000},
                                 {"tpm_limit", 1000000000}}}};
        config["api_settings"] = {{"translate", "mock"}, {"polish", "mock"}};
        config["translation_project"] = "Txt";
        config["auto_set_output_path"] = false;
        config["label_output_path"] = (root / "output").string();
        config["source_language"] = "japanese";
        config["tokens_limit_switch"] = false;
        config["lines_limit"] = 10;
        config["user_thread_counts"] = 16;
        Base::save_config(config);
        window.resize(1280, 800);
        window.show();
        auto* page = window.findChild<EditViewPage*>("edit_view_page");

        bool loaded = false;
        // Connected before the path is handed over, so the signal is caught even if it is emitted
        // during that call; run_until then returns at once.
        QObject::connect(page->startup_page(), &StartupPage::folder_selected,
                         [&loaded] { loaded = true; });
        const auto load_start = Clock::now();
        // Enters the folder through the page's own drop area, so loading takes the route of the
        // interface and not a direct call to the engine.
        page->startup_page()->folder_card()->drop_area()->take_path(qs((root / "input").string()));
        run_until([&loaded] { return loaded; });
        const double load_s = std::chrono::duration<double>(Clock::now() - load_start).count();
        page->open_file("part0.txt");

        long updates = 0;
        // Counts only updates that carry a payload. The callback holds a reference to the local
        // counter, so it has to be unsubscribed before this block ends.
        const auto counter = EventBus::instance().subscribe(
            Event::TASK_UPDATE,
            [&updates](Event, const Json& payload) { updates += payload.empty() ? 0 : 1; });
        QTimer swap;
        BottomCommandBar* bar = page->bottom_bar();
        // Clicks the arrow button every two seconds, so the cost of switching views falls among
        // the timed events.
        QObject::connect(&swap, &QTimer::timeout, [bar] { bar->arrow_button()->click(); });
        swap.start(2000);

        // Switched on only now, which leaves building the window, loading the project and opening
        // the file out of the event figures.
        app.recording = true;
        const auto task_start = Clock::now();
        bar->start_button()->primary_button()->click();
        // Waits for both the executor to finish and the button to be enabled again, so the
        // interface's own handling of the end is included. The condition is first tested right
        // after the click, so by then the click must have made one of the two false.
        run_until([&] { return bar->start_button()->isEnabled() && !executor.task_running(); });
        app.recording = false;
        const double task_s = std::chrono::duration<double>(Clock::now() - task_start).count();
        swap.stop();
        EventBus::instance().unsubscribe(counter);

        std::printf("project: %d lines in %d files, loaded in %.2f s\n", LINES, FILES, load_s);
        std::printf("task: %.2f s, %ld result updates, %ld events on the interface thread\n",
                    task_s, updates, app.events);
        // The test on the event count avoids dividing by zero when nothing was recorded.
        std::printf("mean event: %.3f ms; events over 16 ms: %ld\n",
                    app.events ? app.total_ms / static_cast<double>(app.events) : 0.0, app.slow);
        std::printf("longest event: %.2f ms (%s)\n", app.longest.ms, app.longest.what.c_str());
        window.hide();
        // The executor is a reference obtained from the engine, so this wait has to come before
        // the block ends and the engine is destroyed.
        executor.wait_for_task();
    }
    // The bus holds a plain pointer to a local object, so it is cleared before main returns and
    // the dispatcher is destroyed.
    EventBus::instance().set_dispatcher(nullptr);
    return 0;
}
