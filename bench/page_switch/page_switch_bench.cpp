// How long the interface thread is busy when the user opens each page of the main window for
// the first time, and once more: from the switch until the page is laid out and painted. The
// window is built as at start-up, on settings in a temporary file. The target for a first
// switch is under 50 ms. It runs offscreen unless QT_QPA_PLATFORM names another platform:
//     build/release/bin/page_switch_bench
#include <QApplication>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "Base/ApplicationFolder.h"
#include "Base/Base.h"
#include "Base/ConfigStore.h"
#include "Base/EventBus.h"
#include "Base/SessionCredentialStore.h"
#include "Base/Version.h"
#include "UserInterface/AppWindow/AppComponents.h"
#include "UserInterface/AppWindow/QtDispatcher.h"
#include "UserInterface/AppWindow/StartupSettings.h"

using namespace lirane;
using namespace lirane::ui;
using Clock = std::chrono::steady_clock;

namespace {

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Switches to `page` and runs what the switch queued: layout, then a paint into a picture,
// as the window system would ask for.
double time_switch(AppFluentWindow& window, QWidget* page) {
    const auto start = Clock::now();
    window.switch_to(page);
    QApplication::processEvents();
    window.grab();
    return ms_since(start);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    enter_application_folder();
    QApplication app(argc, argv);
    QApplication::setFont(application_font(Json::object()));
    QTemporaryDir settings_dir;
    Base::set_config_store(
        std::make_shared<ConfigStore>(settings_dir.filePath("config.json").toStdString(),
                                      std::make_shared<SessionCredentialStore>()));
    QtDispatcher dispatcher;
    EventBus::instance().set_dispatcher(&dispatcher);

    const auto built = Clock::now();
    AppComponents components = build_app_components(APP_VERSION, [](const QString&) {});
    AppFluentWindow& window = *components.main_window;
    window.resize(1280, 800);
    window.show();
    QApplication::processEvents();
    window.grab();
    std::printf("window built and shown: %.1f ms\n", ms_since(built));

    auto* pages = window.stacked_widget();
    double worst = 0;
    std::printf("%-36s %10s %10s\n", "page", "first ms", "again ms");
    std::vector<double> firsts(static_cast<std::size_t>(pages->count()));
    for (int i = 0; i < pages->count(); ++i)
        firsts[static_cast<std::size_t>(i)] = time_switch(window, pages->widget(i));
    for (int i = 0; i < pages->count(); ++i) {
        QWidget* page = pages->widget(i);
        const double again = time_switch(window, page);
        const double first = firsts[static_cast<std::size_t>(i)];
        worst = std::max(worst, first);
        std::printf("%-36s %10.1f %10.1f\n", qPrintable(page->objectName()), first, again);
    }
    std::printf("slowest first switch: %.1f ms (target: under 50 ms)\n", worst);
    EventBus::instance().set_dispatcher(nullptr);
    return 0;
}
