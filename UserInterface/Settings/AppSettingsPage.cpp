/*
 * Builds the application-wide settings page and carries out the effects that go beyond a stored
 * setting: proxy variables, the debug file, profile export and import, and the restart. Most cards
 * are tied to a configuration key by the SettingsPage helpers; the debug switch follows a file
 * instead. An import is checked, confirmed by the user and saved, and only then does the restart
 * in effects_ run.
 */
#include "UserInterface/Settings/AppSettingsPage.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <fstream>

#include "UserInterface/Settings/SettingsProfile.h"
#include "UserInterface/Widget/EmptyCard.h"
#include "UserInterface/Widget/FluentIcon.h"
#include "UserInterface/Widget/InfoBar.h"
#include "UserInterface/Widget/LineEditCard.h"
#include "UserInterface/Widget/MessageBox.h"
#include "UserInterface/Widget/SwitchButton.h"
#include "UserInterface/Widget/SwitchButtonCard.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

namespace {
// Leaves the success toast of an import on screen for a second before the window goes away.
constexpr int RESTART_DELAY_MS = 1000;
} // namespace

// Starts the new process first, detached so that it outlives this one, and then shuts this one
// down. The first argument is the program's own name, so mid(1) drops it: {"app", "--x"} passes on
// {"--x"}.
void AppSettingsPage::restart_application() {
    QProcess::startDetached(QCoreApplication::applicationFilePath(),
                            QCoreApplication::arguments().mid(1));
    Base().emit(Event::APP_SHUT_DOWN);
    // Queued behind the delivery of APP_SHUT_DOWN, as when the window is closed.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

// Works on the environment of this process, which processes started later inherit. The 1 passed to
// setenv replaces a value that is already there. Enabled with an empty address counts as off:
// apply_proxy(true, "") removes both variables.
void AppSettingsPage::apply_proxy(bool enabled, const std::string& url) {
    if (enabled && !url.empty()) {
        ::setenv("http_proxy", url.c_str(), 1);
        ::setenv("https_proxy", url.c_str(), 1);
        info(tra("网络代理已启用，代理地址") + "：" + url);
    } else {
        ::unsetenv("http_proxy");
        ::unsetenv("https_proxy");
    }
}

AppSettingsPage::AppSettingsPage(Effects effects, QWidget* parent)
    : SettingsPage("app_settings_page", parent), effects_(std::move(effects)) {
    using namespace config_key;
    auto* proxy = add_text(PROXY_URL, "网络代理地址",
                           "启用该功能后，将使用设置的代理地址向接口发送请求，例如 "
                           "http://127.0.0.1:7890",
                           "请输入网络代理地址");
    auto* proxy_switch = add_inline_switch(proxy, PROXY_ENABLE, "启用", "禁用");
    // The address is looked up when the switch flips, not captured when the page is built.
    connect(proxy_switch, &SwitchButton::toggled, this, [this](bool enabled) {
        apply_proxy(enabled, setting_value(settings(), config_key::PROXY_URL));
        if (!enabled)
            info(tra("网络代理已关闭"));
    });
    add_switch(FONT_HINTING, "应用字体优化",
               "启用此功能后，字体的边缘渲染将更加圆润（将在应用重启后生效）");
    add_switch(AUTO_CHECK_UPDATE, "自动检查更新",
               "启用此功能后，应用将在启动时自动检查是否有新版本");
    add_debug_switch();
    add_choice(SCALE_FACTOR, "全局缩放比例",
               "启用此功能后，应用界面将按照所选比例进行缩放（将在应用重启后生效）",
               {{"AUTO", "AUTO"},
                {"50%", "50%"},
                {"75%", "75%"},
                {"125%", "125%"},
                {"150%", "150%"},
                {"200%", "200%"}});
    add_choice(INTERFACE_LANGUAGE_SETTING, "界面语言设置",
               "应用界面将按照所选语言进行显示（将在应用重启后生效）",
               {{"简中", "简中"}, {"繁中", "繁中"}, {"English", "English"}, {"日本語", "日本語"}});
    add_text(LABEL_INPUT_EXCLUDE_RULE, "文件/目录排除规则",
             "*.log 表示排除所有结尾为 .log 的文件，aaa/* 表示排除输入文件夹下整个 aaa 目录，"
             "多个规则用英文逗号分隔",
             "*.log,aaa/*");
    add_profile_card();
    finish_page();
}

// This switch has no configuration key: its state is whether effects_.debug_file exists. The first
// callback reads that state into the card, the second creates or removes the file.
void AppSettingsPage::add_debug_switch() {
    auto* card = new SwitchButtonCard(
        tr_ui("调试模式"), tr_ui("启用此功能后，应用将显示额外的调试信息"),
        [this](SwitchButtonCard* c) {
            // With an error code, exists does not throw on a failed check but returns false, so
            // the switch shows off.
            std::error_code ec;
            c->set_checked(std::filesystem::exists(effects_.debug_file, ec));
        },
        [this](SwitchButtonCard*, bool on) {
            std::error_code ec;
            // Opening for append creates a missing file and leaves the content of an existing one
            // alone; the temporary stream closes it at once.
            if (on)
                std::ofstream(effects_.debug_file, std::ios::app);
            else
                std::filesystem::remove(effects_.debug_file, ec);
            reset_debug();
        });
    card->setObjectName("debug_mode");
    add_card(card);
}

void AppSettingsPage::add_profile_card() {
    auto* card = new EmptyCard(
        tr_ui("应用配置切换"),
        tr_ui("可以将当前应用的除接口信息以外的所有设置导出为配置文件，以方便根据不同项目切换配置"
              "（导入配置后应用将自动重启）"));
    card->setObjectName("settings_profile");
    auto* export_button = new QPushButton(fluent_icon(FluentIcon::SHARE), tr_ui("导出"), card);
    export_button->setObjectName("export_profile");
    // The choosers return an empty string when the user cancels, and then nothing happens. Both
    // buttons hand on just a path, so the work itself does not depend on a dialog.
    connect(export_button, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, tr_ui("选择文件夹"));
        if (!folder.isEmpty())
            export_profile(folder);
    });
    auto* import_button = new QPushButton(fluent_icon(FluentIcon::DOWNLOAD), tr_ui("导入"), card);
    import_button->setObjectName("import_profile");
    connect(import_button, &QPushButton::clicked, this, [this] {
        const QString file =
            QFileDialog::getOpenFileName(this, tr_ui("选择文件"), QString(), "json files (*.json)");
        if (!file.isEmpty())
            import_profile(file);
    });
    card->add_widget(export_button);
    card->add_spacing(8);
    card->add_widget(import_button);
    add_card(card);
}

// Asked at each call, because the page may be put into its window only after it has been
// constructed.
QWidget* AppSettingsPage::toast_parent() {
    return window();
}

// A failure arrives as an exception: it is logged and shown, and the return keeps the success
// toast from following it.
void AppSettingsPage::export_profile(const QString& folder) {
    try {
        write_profile(load_config(), ss(folder));
    } catch (const std::exception& failure) {
        error(failure.what());
        InfoBar::error(tr_ui("错误"), tr_ui("配置导出失败") + ": " + qs(failure.what()),
                       toast_parent());
        return;
    }
    InfoBar::success(tr_ui("成功"), tr_ui("配置已导出为") + " \"" + PROFILE_FILE_NAME + "\" ...",
                     toast_parent());
}

// Nothing is stored until the file has been found, read as a profile and confirmed by the user;
// each earlier exit leaves the settings as they were.
void AppSettingsPage::import_profile(const QString& file) {
    if (!QFileInfo(file).isFile()) {
        InfoBar::error(tr_ui("错误"), tr_ui("配置文件不存在！"), toast_parent());
        return;
    }
    const ProfileRead read = read_profile(ss(file));
    // Past this block read holds no ProfileError, which std::get<Json> below counts on, as it
    // throws on the wrong alternative.
    if (const auto* failure = std::get_if<ProfileError>(&read)) {
        warning(failure->message);
        InfoBar::error(tr_ui("错误"),
                       tr_ui("这不是一个配置文件，设置未作任何修改") + ": " + qs(failure->message),
                       toast_parent());
        return;
    }
    MessageBox box("Warning", tr_ui("是否确认导入选中的配置文件，导入后应用将自动重启"),
                   toast_parent());
    box.set_yes_text(tr_ui("确认"));
    box.set_cancel_text(tr_ui("取消"));
    if (!box.exec_confirmed())
        return;
    InfoBar::success(tr_ui("成功"), tr_ui("配置文件导入成功，应用即将自动重启！"), toast_parent());
    // Saved before the timer starts, so the new instance finds the imported settings.
    save_config(std::get<Json>(read));
    // With this as context, the timer is dropped if the page is destroyed first. An empty restart
    // function is skipped, since calling it would throw.
    QTimer::singleShot(RESTART_DELAY_MS, this, [this] {
        if (effects_.restart)
            effects_.restart();
    });
}

} // namespace lirane::ui
