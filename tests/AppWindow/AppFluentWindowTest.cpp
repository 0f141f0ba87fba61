/*
 * Drives the real main window through theme switching, closing, toasts and navigation. Each test
 * builds its window from one engine's plugins and session, while settings and the event bus come
 * from the fixture. Events and toasts arrive through the Qt event loop, so tests run that loop
 * before they check results. Theme, toast sink and proxy variables outlive a window, so tests that
 * touch them put them back.
 */
#include <QAbstractButton>
#include <cstdlib>
#include <thread>

#include "AppWindowFixture.h"
#include "Base/ConfigKeys.h"
#include "ModuleFolders/PluginHost/PluginManager.h"
#include "TestEngine.h"
#include "UserInterface/AppWindow/AppFluentWindow.h"
#include "UserInterface/AppWindow/InfoBarToastSink.h"
#include "UserInterface/Settings/AppSettingsPage.h"
#include "UserInterface/Widget/InfoBar.h"
#include "UserInterface/Widget/LazyPage.h"
#include "UserInterface/Widget/Theme.h"

using namespace lirane;
using namespace lirane::ui;

namespace {

struct AppFluentWindowTest : test::AppWindowFixture {
    std::unique_ptr<AppFluentWindow> make_window() {
        return std::make_unique<AppFluentWindow>("Lirane-test", parts.plugins(), parts.session());
    }
    std::string stored_theme() { return Base::load_config().at(config_key::THEME); }

    // Built after the base fixture has set the dispatcher and settings store, and destroyed before
    // they are taken away. Windows are locals of the tests, so they go before the engine they use.
    Engine parts{test::fast_engine()};
};

} // namespace

TEST_F(AppFluentWindowTest, OpensInTheStoredThemeAndTogglingStoresIt) {
    store_settings({{config_key::THEME, "dark"}});
    auto window = make_window();
    EXPECT_TRUE(theme_manager().is_dark());

    window->toggle_theme();
    EXPECT_FALSE(theme_manager().is_dark());
    EXPECT_EQ(stored_theme(), "light");

    // The navigation button must take the same path as the direct call: dark to light above, back
    // to dark here, stored both times.
    auto* toggle =
        qobject_cast<QAbstractButton*>(window->navigation_entry("theme_navigation_button"));
    ASSERT_NE(toggle, nullptr);
    toggle->click();
    EXPECT_TRUE(theme_manager().is_dark());
    EXPECT_EQ(stored_theme(), "dark");
    theme_manager().set_theme(Theme::LIGHT);
}

TEST_F(AppFluentWindowTest, CancellingTheCloseKeepsTheWindowAndSendsNothing) {
    int shut_downs = 0;
    const auto subscription = EventBus::instance().subscribe(
        Event::APP_SHUT_DOWN, [&](Event, const Json&) { ++shut_downs; });
    auto window = make_window();
    window->show();

    // Queued before close(), because the message box blocks there in its own event loop, and only
    // that loop can run the answer.
    test::answer_next_message_box(false);
    EXPECT_FALSE(window->close());
    // Delivers anything the close may have queued; without this a wrongly sent shut-down event
    // would go unnoticed.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(shut_downs, 0);
    // The handler refers to a local counter, so it must be gone before the test returns.
    EventBus::instance().unsubscribe(subscription);
}

TEST_F(AppFluentWindowTest, ConfirmedCloseDeliversShutDownBeforeTheLoopEnds) {
    int shut_downs = 0;
    const auto subscription = EventBus::instance().subscribe(
        Event::APP_SHUT_DOWN, [&](Event, const Json&) { ++shut_downs; });
    auto window = make_window();
    window->show();

    // The close has to happen inside exec(): a request to quit made before the loop starts would
    // have no effect, and the test would hang.
    QTimer::singleShot(0, [&] {
        test::answer_next_message_box(true);
        window->close();
    });
    QApplication::exec(); // ends when the window asks the application to quit

    EXPECT_EQ(shut_downs, 1);
    EXPECT_FALSE(window->isVisible());
    EventBus::instance().unsubscribe(subscription);
}

TEST_F(AppFluentWindowTest, ToastsFromAWorkerThreadBecomeInfoBarsOnTheInterfaceThread) {
    auto window = make_window();
    window->show();
    Base::set_toast_sink(std::make_shared<InfoBarToastSink>(window.get()));

    std::thread worker([] { Base::warning_toast("标题", "from a worker"); });
    // Joining first makes sure the toast has been handed over before the events are processed.
    worker.join();
    QCoreApplication::processEvents();

    const auto bars = window->findChildren<InfoBar*>();
    ASSERT_EQ(bars.size(), 1);
    EXPECT_EQ(bars.front()->thread(), window->thread());
    EXPECT_TRUE(bars.front()->isVisible());
    // The sink was given a plain pointer to the window, so it is dropped while the window still
    // exists.
    Base::set_toast_sink(nullptr);
}

TEST_F(AppFluentWindowTest, SettingsPagesAreInTheNavigationAndBuiltWhenFirstOpened) {
    store_settings(
        {{config_key::PROXY_ENABLE, true}, {config_key::PROXY_URL, "http://127.0.0.1:3128"}});
    auto window = make_window();
    window->show();
    // Read before any page is opened, so the variable can only come from building and showing the
    // window.
    const char* proxy = std::getenv("https_proxy");
    EXPECT_STREQ(proxy, "http://127.0.0.1:3128") << "the stored proxy counts from the start";
    ::unsetenv("http_proxy");
    ::unsetenv("https_proxy");

    for (const char* route :
         {"task_settings_page", "output_settings_page", "PolishingBasicSettingsPage",
          "polishing_prompt_navigation", "polishing_system_prompt_page",
          "polishing_style_prompt_page", "app_settings_page"})
        EXPECT_NE(window->navigation_entry(route), nullptr) << route;

    auto* page = window->findChild<LazyPage*>("app_settings_page");
    ASSERT_NE(page, nullptr);
    // Showing the window must not build the page; only switching to it does.
    EXPECT_FALSE(page->is_built());
    window->switch_to(page);
    EXPECT_TRUE(page->is_built());
    EXPECT_NE(page->findChild<AppSettingsPage*>(), nullptr);
}
