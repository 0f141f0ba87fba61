// Lirane: the window application. main only wires the long-lived components together in
// their fixed order and runs the interface event loop.
#include <QApplication>
#include <QTimer>
#include <iostream>

#include "Base/ApplicationFolder.h"
#include "Base/Banner.h"
#include "Base/Base.h"
#include "Base/EventBus.h"
#include "Base/HugePageHeap.h"
#include "Base/Version.h"
#include "UserInterface/AppWindow/AppComponents.h"
#include "UserInterface/AppWindow/InfoBarToastSink.h"
#include "UserInterface/AppWindow/QtDispatcher.h"
#include "UserInterface/AppWindow/StartupSettings.h"
#include "UserInterface/AppWindow/StartupSplash.h"
#include "UserInterface/Widget/Theme.h"

using namespace lirane;
using namespace lirane::ui;

int main(int argc, char** argv) {
    use_huge_page_heap(argv);
    QApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);

    enter_application_folder();
    const Json early_config = pre_read_config("Resource/config.json");
    if (const auto factor = scale_factor_environment(early_config)) {
        qputenv("QT_SCALE_FACTOR", factor->toUtf8());
    }

    QApplication app(argc, argv);
    // The window's close confirmation ends the loop itself, after APP_SHUT_DOWN is delivered.
    QApplication::setQuitOnLastWindowClosed(false);
    print_startup_banner();

    // Every bus handler runs on this (the interface) thread from here on.
    QtDispatcher dispatcher;
    EventBus::instance().set_dispatcher(&dispatcher);

    StartupSplash splash(splash_pixmap("Resource/Logo/Logo.png"));
    splash.show();
    splash.show_progress(tr_ui("正在初始化..."));
    QApplication::setFont(application_font(early_config));

    AppComponents components = build_app_components(
        APP_VERSION, [&splash](const QString& message) { splash.show_progress(message); });
    Base::set_toast_sink(std::make_shared<InfoBarToastSink>(components.main_window.get()));

    components.main_window->show();
    splash.finish(components.main_window.get());
    // The start-up benchmark measures the time to a shown window: with LIRANE_EXIT_WHEN_SHOWN
    // set, the program says so once the window's first events have run, and ends.
    if (qEnvironmentVariableIsSet("LIRANE_EXIT_WHEN_SHOWN")) {
        QTimer::singleShot(0, [] {
            std::cout << "window shown" << std::endl;
            QApplication::quit();
        });
    }
    const int exit_code = QApplication::exec();

    // A task still running keeps the process alive until it has stopped.
    components.engine->tasks().wait_for_task();
    Base::set_toast_sink(nullptr);
    EventBus::instance().set_dispatcher(nullptr);
    return exit_code;
}
