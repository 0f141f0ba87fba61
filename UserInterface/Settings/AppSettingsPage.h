#pragma once

#include <QString>
#include <filesystem>
#include <functional>

#include "UserInterface/Settings/SettingsPage.h"

namespace lirane::ui {

// Application-wide behaviour: the network proxy, font hinting, the update check, debug mode,
// scale, interface language and the exclusion rule of the input walk; and the export and
// import of settings profiles.
class AppSettingsPage : public SettingsPage {
    Q_OBJECT
public:
    // What the page does outside its settings keys; tests replace the restart and the file.
    struct Effects {
        // Starts a new instance of the program and ends this one.
        std::function<void()> restart = restart_application;
        // Debug mode is on while this file exists.
        std::filesystem::path debug_file = "debug.txt";
    };

    static void restart_application();
    // Sets http_proxy and https_proxy to `url` when enabled and not empty, else removes both.
    // The window applies the stored proxy at start; the page's switch applies it again.
    static void apply_proxy(bool enabled, const std::string& url);

    explicit AppSettingsPage(QWidget* parent = nullptr) : AppSettingsPage(Effects{}, parent) {}
    AppSettingsPage(Effects effects, QWidget* parent = nullptr);

    // The two buttons of the profile card, without their file choosers.
    void export_profile(const QString& folder);
    void import_profile(const QString& file);

private:
    void add_debug_switch();
    void add_profile_card();
    QWidget* toast_parent();

    Effects effects_;
};

} // namespace lirane::ui
