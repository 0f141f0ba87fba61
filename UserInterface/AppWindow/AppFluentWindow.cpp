#include "UserInterface/AppWindow/AppFluentWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include "Base/ConfigKeys.h"
#include "Base/Localization.h"
#include "UserInterface/EditView/EditViewPage.h"
#include "UserInterface/Platform/PlatformPage.h"
#include "UserInterface/Settings/AppSettingsPage.h"
#include "UserInterface/Settings/OutputSettingsPage.h"
#include "UserInterface/Settings/PolishingBasicSettingsPage.h"
#include "UserInterface/Settings/PolishingStylePromptPage.h"
#include "UserInterface/Settings/PolishingSystemPromptPage.h"
#include "UserInterface/Settings/TaskSettingsPage.h"
#include "UserInterface/Widget/FluentIcon.h"
#include "UserInterface/Widget/InfoBar.h"
#include "UserInterface/Widget/LazyPage.h"
#include "UserInterface/Widget/MessageBox.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

namespace {
constexpr QColor THEME_COLOR{0x80, 0x8b, 0x9d};
constexpr int UPDATE_CHECK_DELAY_MS = 3000;
constexpr int UPDATE_BUTTON_RESTORE_MS = 1000;
} // namespace

AppFluentWindow::AppFluentWindow(std::string version, PluginManager& plugin_manager,
                                 ProjectSession& session, QWidget* parent)
    : FluentWindow(parent), version_(std::move(version)), plugin_manager_(plugin_manager),
      session_(session) {
    // Every page fills its own defaults when it is built; filling all of them here first
    // makes that one write of the settings file at a first start instead of one per page.
    const Json config = save_config(fill_config(load_config_from_default(), config_defaults()));
    load_interface_language(config);

    theme_manager().set_theme_color(THEME_COLOR);
    theme_manager().set_theme(setting_value(config, config_key::THEME) == "dark" ? Theme::DARK
                                                                                 : Theme::LIGHT);

    setWindowTitle(qs(version_));
    setWindowIcon(QIcon("Resource/Logo/Avatar.png"));
    place_on_desktop();
    if (setting_value(config, config_key::AUTO_CHECK_UPDATE)) {
        QTimer::singleShot(UPDATE_CHECK_DELAY_MS, this, [this] { check_for_updates(); });
    }

    AppSettingsPage::apply_proxy(setting_value(config, config_key::PROXY_ENABLE),
                                 setting_value(config, config_key::PROXY_URL));
    add_navigation();
    switch_to(edit_view_page_);
}

Json AppFluentWindow::default_config() const {
    return config_defaults_for({config_key::THEME});
}

void AppFluentWindow::load_interface_language(const Json& config) {
    Base::load_translations("Resource/Localization");
    const std::string language =
        config.value(config_key::INTERFACE_LANGUAGE_SETTING.name, Localization::DEFAULT_LANGUAGE);
    Localization::instance().set_language(language);
    info("Current Interface Language: " + language);
    if (is_debug())
        info("Debug mode is enabled ...");
}

// 80 % of the available desktop, centred on it.
void AppFluentWindow::place_on_desktop() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect desktop = screen->availableGeometry();
    const int width = desktop.width() * 8 / 10;
    const int height = desktop.height() * 8 / 10;
    resize(width, height);
    move(desktop.left() + desktop.width() / 2 - width / 2,
         desktop.top() + desktop.height() / 2 - height / 2);
}

// Settings pages are built when first opened: the start-up shows the window sooner, and the
// settings file already holds every default (see the constructor).
template <class Page>
void AppFluentWindow::add_lazy_page(const char* route_key, FluentIcon icon, const QString& text,
                                    NavigationPosition position, QWidget* parent_page) {
    add_sub_interface(new LazyPage(
                          route_key, [] { return new Page(); }, this),
                      icon, text, position, parent_page);
}

// Entries top to bottom; each page of the application adds its rows here in the order the
// navigation shows them.
void AppFluentWindow::add_navigation() {
    add_sub_interface(new PlatformPage("platform_page", this), FluentIcon::IOT, tr_ui("接口管理"));
    edit_view_page_ = new EditViewPage(session_, this);
    add_sub_interface(edit_view_page_, FluentIcon::PLAY, tr_ui("开始翻译"));
    add_separator();

    add_lazy_page<TaskSettingsPage>("task_settings_page", FluentIcon::ZOOM, tr_ui("任务设置"));
    // The output page shows the folders of the project the session has open.
    add_sub_interface(
        new LazyPage(
            "output_settings_page", [this] { return new OutputSettingsPage(&session_); }, this),
        FluentIcon::ALBUM, tr_ui("输出设置"));
    add_separator();

    add_lazy_page<PolishingBasicSettingsPage>("PolishingBasicSettingsPage", FluentIcon::BRUSH,
                                              tr_ui("润色设置"));
    add_separator();

    // A group entry: its page is empty, its children are the pages.
    auto* polishing_prompts = new QWidget(this);
    polishing_prompts->setObjectName("polishing_prompt_navigation");
    add_sub_interface(polishing_prompts, FluentIcon::PALETTE, tr_ui("润色提示词"));
    add_lazy_page<PolishingSystemPromptPage>("polishing_system_prompt_page", FluentIcon::LABEL,
                                             tr_ui("基础提示"), NavigationPosition::TOP,
                                             polishing_prompts);
    add_lazy_page<PolishingStylePromptPage>("polishing_style_prompt_page", FluentIcon::PENCIL_INK,
                                            tr_ui("润色风格"), NavigationPosition::TOP,
                                            polishing_prompts);

    add_navigation_button("theme_navigation_button", FluentIcon::CONSTRACT, tr_ui("主题切换"),
                          [this] { toggle_theme(); });
    update_button_ = add_navigation_button("update_navigation_button", FluentIcon::UPDATE,
                                           tr_ui("检查更新"), [this] { show_update_dialog(); });
    add_lazy_page<AppSettingsPage>("app_settings_page", FluentIcon::SETTING, tr_ui("应用设置"),
                                   NavigationPosition::BOTTOM);
    add_avatar_button("avatar_navigation_widget", QPixmap("Resource/Logo/Avatar.png"), "Lirane",
                      [] { QDesktopServices::openUrl(QUrl(PROJECT_HOME_PAGE)); });
}

void AppFluentWindow::toggle_theme() {
    Json config = load_config();
    const bool to_dark = !theme_manager().is_dark();
    theme_manager().set_theme(to_dark ? Theme::DARK : Theme::LIGHT);
    config[config_key::THEME] = to_dark ? "dark" : "light";
    save_config(config);
}

// There is no release service to ask yet: the button tells the user so instead of pretending
// to check.
void AppFluentWindow::show_update_dialog() {
    const QString previous = update_button_->text();
    update_button_->setText(tr_ui("正在检查更新..."));
    update_button_->setEnabled(false);
    InfoBar::show_message(InfoBarKind::INFO, tr_ui("检查更新"), tr_ui("此版本暂不支持检查更新"),
                          this);
    QTimer::singleShot(UPDATE_BUTTON_RESTORE_MS, this, [this, previous] {
        update_button_->setText(previous);
        update_button_->setEnabled(true);
    });
}

void AppFluentWindow::check_for_updates() {
    debug("The automatic update check is not available in this build.");
}

void AppFluentWindow::closeEvent(QCloseEvent* event) {
    MessageBox box("Warning", tr_ui("确定是否退出程序") + " ... ？", this);
    box.set_yes_text(tr_ui("确认"));
    box.set_cancel_text(tr_ui("取消"));
    if (!box.exec_confirmed()) {
        event->ignore();
        return;
    }
    emit(Event::APP_SHUT_DOWN);
    info(Base::tra("主窗口已关闭，稍后应用将自动退出") + " ... ");
    event->accept();
    // Queued behind the bus's delivery of APP_SHUT_DOWN, so every handler has run before
    // the event loop ends.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                              Qt::QueuedConnection);
}

} // namespace lirane::ui
