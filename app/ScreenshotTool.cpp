// lirane-screenshot: builds the window application as it starts for a new user (settings in a
// temporary file), then shows every page of the navigation in turn, in the light and the dark
// theme, and writes one PNG per page and theme into the folder given on the command line.
// scripts/screenshot runs it under Xvfb.
#include <QApplication>
#include <QDir>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <iostream>

#include "Base/ApplicationFolder.h"
#include "Base/Base.h"
#include "Base/CredentialStore.h"
#include "Base/EventBus.h"
#include "Base/Version.h"
#include "UserInterface/AppWindow/AppComponents.h"
#include "UserInterface/AppWindow/QtDispatcher.h"
#include "UserInterface/AppWindow/StartupSettings.h"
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

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: lirane-screenshot OUTPUT_FOLDER\n";
        return 64;
    }
    const QString output = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1]));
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
    Base::set_config_store(std::make_shared<ConfigStore>(
        settings_dir.filePath("config.json").toStdString(), make_system_credential_store()));

    QtDispatcher dispatcher;
    EventBus::instance().set_dispatcher(&dispatcher);
    AppComponents components = build_app_components(APP_VERSION, [](const QString&) {});
    AppFluentWindow& window = *components.main_window;
    window.resize(1280, 800);
    window.show();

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
    window.hide();
    components.task_executor->wait_for_task();
    EventBus::instance().set_dispatcher(nullptr);
    return ok ? 0 : 1;
}
