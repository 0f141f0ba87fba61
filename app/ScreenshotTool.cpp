// lirane-screenshot: builds the window application as it starts for a new user (settings in a
// temporary file), then shows every page of the navigation in turn, in the light and the dark
// theme, and writes one PNG per page and theme into the folder given on the command line.
// With --project it instead loads a project folder and translates it against a model service
// (the mock one), and takes the project page during the running task: the editing view with a
// file open, and the dashboard. scripts/screenshot runs it under Xvfb.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>
#include <functional>
#include <iostream>

#include "Base/ApplicationFolder.h"
#include "Base/Base.h"
#include "Base/CredentialStore.h"
#include "Base/EventBus.h"
#include "Base/SessionCredentialStore.h"
#include "Base/Version.h"
#include "UserInterface/AppWindow/AppComponents.h"
#include "UserInterface/AppWindow/QtDispatcher.h"
#include "UserInterface/AppWindow/StartupSettings.h"
#include "UserInterface/EditView/BottomCommandBar.h"
#include "UserInterface/EditView/EditViewPage.h"
#include "UserInterface/EditView/StartupPage.h"
#include "UserInterface/Widget/FolderDropArea.h"
#include "UserInterface/Widget/FolderDropCard.h"
#include "UserInterface/Widget/SplitButton.h"
#include "UserInterface/Widget/Theme.h"

using namespace lirane;
using namespace lirane::ui;

namespace {

// Lets pending layouts, timers of zero delay and repaints run before a picture is taken.
void settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

bool save_shot(QWidget& window, const QDir& folder, const QString& name) {
    settle();
    const QString file = folder.filePath(name + ".png");
    if (!window.grab().save(file)) {
        std::cerr << "lirane-screenshot: could not write " << file.toStdString() << '\n';
        return false;
    }
    std::cout << file.toStdString() << '\n';
    return true;
}

// Runs the event loop until `done` holds or the time is up.
bool wait_for(const std::function<bool()>& done, int timeout_ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeout_ms)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    return true;
}

// Every page of the navigation, in both themes.
bool shoot_pages(AppFluentWindow& window, const QDir& folder) {
    auto* pages = window.findChild<QStackedWidget*>();
    bool ok = true;
    for (const Theme theme : {Theme::LIGHT, Theme::DARK}) {
        theme_manager().set_theme(theme);
        const QString prefix = theme == Theme::DARK ? "dark-" : "light-";
        ok &= save_shot(window, folder, prefix + "window");
        for (int i = 0; pages && i < pages->count(); ++i) {
            QWidget* page = pages->widget(i);
            window.switch_to(page);
            ok &= save_shot(window, folder, prefix + page->objectName());
        }
    }
    return ok;
}

// The settings of a translation of `input` with the model service at `service_url`. The
// service's slow model answers after a pause, so the task is still running for the pictures.
void store_project_settings(const QString& service_url, const QString& input,
                            const QString& output) {
    Json config = Base::load_config();
    config["platforms"] = {{"mock",
                            {{"name", "Mock"},
                             {"api_url", ss(service_url) + "/v1"},
                             {"api_key", "screenshot-key"},
                             {"api_format", "OpenAI"},
                             {"model", "mock-fault-slow"},
                             {"rpm_limit", 100000},
                             {"tpm_limit", 100000000}}}};
    config["api_settings"] = {{"translate", "mock"}, {"polish", "mock"}};
    config["translation_project"] = "Txt";
    config["label_input_path"] = ss(input);
    config["auto_set_output_path"] = false;
    config["label_output_path"] = ss(output);
    config["tokens_limit_switch"] = false;
    config["lines_limit"] = 2;
    config["user_thread_counts"] = 2;
    config["source_language"] = "japanese";
    Base::save_config(config);
}

// The project page with `input` loaded and a task running: the editing view with the first
// file open, then the dashboard, in both themes.
bool shoot_project(AppFluentWindow& window, const QDir& folder) {
    auto* page = window.findChild<EditViewPage*>("edit_view_page");
    if (!page)
        return false;
    window.switch_to(page);
    bool loaded = false;
    QObject::connect(page->startup_page(), &StartupPage::folder_selected,
                     [&loaded] { loaded = true; });
    const QString input = qs(Base::load_config().value("label_input_path", std::string()));
    page->startup_page()->folder_card()->drop_area()->take_path(input);
    if (!wait_for([&] { return loaded; }, 60000)) {
        std::cerr << "lirane-screenshot: the project did not load\n";
        return false;
    }
    page->open_file("prologue.txt");

    BottomCommandBar* bar = page->bottom_bar();
    bar->start_button()->primary_button()->click();
    // Some results in, and the task still running.
    if (!wait_for(
            [&] {
                return !bar->progress_label()->text().startsWith("0/") &&
                       bar->progress_label()->text() != "NA";
            },
            60000)) {
        std::cerr << "lirane-screenshot: the task reported nothing\n";
        return false;
    }
    bool ok = true;
    for (const Theme theme : {Theme::LIGHT, Theme::DARK}) {
        theme_manager().set_theme(theme);
        const QString prefix = theme == Theme::DARK ? "dark-" : "light-";
        if (page->is_dashboard_shown())
            bar->arrow_button()->click();
        ok &= save_shot(window, folder, prefix + "project-editing");
        bar->arrow_button()->click();
        // The dashboard's clocks move once a second.
        wait_for([] { return false; }, 1100);
        ok &= save_shot(window, folder, prefix + "project-dashboard");
    }
    EventBus::instance().emit(Event::TASK_STOP);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    const bool project_mode = argc == 5 && std::string(argv[2]) == "--project";
    if (argc != 2 && !project_mode) {
        std::cerr
            << "Usage: lirane-screenshot OUTPUT_FOLDER [--project SERVICE_URL INPUT_FOLDER]\n";
        return 64;
    }
    const QString output = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1]));
    const QString input = project_mode
                              ? QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[4]))
                              : QString();
    enter_application_folder();
    QApplication app(argc, argv);
    QApplication::setFont(application_font(Json::object()));

    QDir folder(output);
    if (!folder.mkpath(".")) {
        std::cerr << "lirane-screenshot: cannot create " << output.toStdString() << '\n';
        return 1;
    }
    // A fresh settings file, so the pictures show what a new user sees and the user's own
    // settings are never touched.
    QTemporaryDir settings_dir;
    Base::set_config_store(
        std::make_shared<ConfigStore>(settings_dir.filePath("config.json").toStdString(),
                                      std::make_shared<SessionCredentialStore>()));

    QtDispatcher dispatcher;
    EventBus::instance().set_dispatcher(&dispatcher);
    // Short fixed waits: the pictures need a task under way, not the pauses of a real one.
    const TaskTimings timings{std::chrono::milliseconds(0), std::chrono::milliseconds(100),
                              std::chrono::milliseconds(10), std::chrono::milliseconds(100)};
    AppComponents components = build_app_components(
        APP_VERSION, [](const QString&) {}, project_mode ? timings : TaskTimings{});
    // After the pages have filled in their defaults, as a user's choices would come.
    if (project_mode)
        store_project_settings(QString::fromLocal8Bit(argv[3]), input,
                               settings_dir.filePath("output"));
    AppFluentWindow& window = *components.main_window;
    window.resize(1280, 800);
    window.show();

    const bool ok = project_mode ? shoot_project(window, folder) : shoot_pages(window, folder);
    window.hide();
    // A stopped task ends at its next round; the events of the stop run meanwhile.
    wait_for([&] { return !components.engine->tasks().task_running(); }, 60000);
    components.engine->tasks().wait_for_task();
    EventBus::instance().set_dispatcher(nullptr);
    return ok ? 0 : 1;
}
