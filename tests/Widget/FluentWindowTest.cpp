/*
 * Drives a real window through mouse clicks and switch_to() and checks what the navigation panel
 * and the page stack show afterwards. A page's object name serves as its key: navigation_entry()
 * finds the entry by it, and it must be unique. SetUp() builds the same eight pages and two
 * buttons for each fixture test, so those tests differ only in what they do to the window. The
 * last test uses a bare window of its own to try input that must be refused.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <memory>
#include <stdexcept>

#include "UserInterface/Widget/FluentWindow.h"
#include "UserInterface/Widget/NavigationItem.h"
#include "UserInterface/Widget/NavigationPanel.h"

using namespace lirane::ui;

namespace {

QWidget* make_page(const QString& name) {
    auto* page = new QWidget;
    page->setObjectName(name);
    return page;
}

// The cast is unchecked, so the key must name an entry that really is a NavigationItem. An unknown
// key gives null, which most callers here would dereference at once.
NavigationItem* entry(const FluentWindow& window, const QString& key) {
    return static_cast<NavigationItem*>(window.navigation_entry(key));
}

// A window laid out like the application's: pages, a scrolling page added before the top
// ones it must follow, a group whose children are added after a later top-level page, a
// separator, and bottom buttons.
class FluentWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<FluentWindow>();
        window->resize(1000, 700);
        platform = make_page("platform_page");
        project = make_page("edit_view_page");
        scrolling = make_page("scrolling_page");
        group = make_page("prompt_group");
        tables = make_page("glossary_page");
        child_a = make_page("system_prompt_page");
        child_b = make_page("characterization_prompt_page");
        settings = make_page("app_settings_page");
        window->add_sub_interface(platform, FluentIcon::IOT, "接口管理");
        window->add_sub_interface(project, FluentIcon::PLAY, "开始翻译");
        window->add_separator();
        window->add_sub_interface(scrolling, FluentIcon::ZIP_FOLDER, "WexoExtraction",
                                  NavigationPosition::SCROLL);
        window->add_sub_interface(group, FluentIcon::BOOK_SHELF, "翻译提示词");
        window->add_sub_interface(tables, FluentIcon::DICTIONARY, "术语表");
        window->add_sub_interface(child_a, FluentIcon::LABEL, "基础提示", NavigationPosition::TOP,
                                  group);
        window->add_sub_interface(child_b, FluentIcon::PEOPLE, "角色介绍", NavigationPosition::TOP,
                                  group);
        theme_button = window->add_navigation_button(
            "theme_navigation_button", FluentIcon::CONSTRACT, "主题切换", [this] { ++toggles; });
        window->add_sub_interface(settings, FluentIcon::SETTING, "应用设置",
                                  NavigationPosition::BOTTOM);
        QPixmap avatar(32, 32);
        avatar.fill(Qt::darkCyan);
        avatar_button = window->add_avatar_button("avatar_navigation_widget", avatar, "Lirane",
                                                  [this] { ++avatar_clicks; });
        window->show();
        // Lets the layout settle: the tests read positions, widths and isVisible(), which mean
        // little before the window is shown and laid out.
        QCoreApplication::processEvents();
    }

    int entry_top(const QString& key) const {
        // Entries may sit in different containers, so their tops are compared in window
        // coordinates, where a larger value is lower down. The key must exist, as a null entry
        // would be dereferenced.
        QWidget* widget = window->navigation_entry(key);
        return widget->mapTo(window.get(), QPoint(0, 0)).y();
    }

    std::unique_ptr<FluentWindow> window;
    // Set in SetUp() and not deleted by the fixture: the stacked widget becomes the parent of the
    // pages added to it, and Qt deletes children with their parent.
    QWidget *platform, *project, *scrolling, *group, *tables, *child_a, *child_b, *settings;
    QAbstractButton* theme_button = nullptr;
    QAbstractButton* avatar_button = nullptr;
    // googletest makes a new fixture for each test, so both counters start at 0 there.
    int toggles = 0;
    int avatar_clicks = 0;
};

} // namespace

TEST_F(FluentWindowTest, PagesStackInOrderAndTheFirstIsShown) {
    QStackedWidget* stack = window->stacked_widget();
    // Stack order is the order of the add_sub_interface() calls, wherever the entry ends up in the
    // panel: scrolling is third here though its entry lies below the later glossary_page. The two
    // buttons have no page, so the count is 8.
    const std::vector<QWidget*> order = {platform, project, scrolling, group,
                                         tables,   child_a, child_b,   settings};
    ASSERT_EQ(stack->count(), static_cast<int>(order.size()));
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(stack->widget(static_cast<int>(i)), order[i]);
    EXPECT_EQ(window->current_page(), platform);
    EXPECT_TRUE(entry(*window, "platform_page")->is_selected());
    EXPECT_EQ(window->navigation_entry("no_such_page"), nullptr);
}

TEST_F(FluentWindowTest, ChildrenHangUnderTheirGroupAndTheGroupShowsItsOwnEmptyPage) {
    NavigationItem* group_entry = entry(*window, "prompt_group");
    EXPECT_TRUE(group_entry->has_children());
    EXPECT_EQ(entry(*window, "system_prompt_page")->depth(), 1);
    // Folded at first.
    EXPECT_FALSE(entry(*window, "system_prompt_page")->isVisible());

    // One click does two things: it opens the group's own page and unfolds its children.
    QTest::mouseClick(group_entry, Qt::LeftButton);
    EXPECT_EQ(window->current_page(), group);
    ASSERT_TRUE(entry(*window, "system_prompt_page")->isVisible());
    // The children sit between the group and the page added after the group, in their order.
    EXPECT_LT(entry_top("prompt_group"), entry_top("system_prompt_page"));
    EXPECT_LT(entry_top("system_prompt_page"), entry_top("characterization_prompt_page"));
    EXPECT_LT(entry_top("characterization_prompt_page"), entry_top("glossary_page"));
    EXPECT_LT(entry_top("glossary_page"), entry_top("scrolling_page"));

    QTest::mouseClick(entry(*window, "characterization_prompt_page"), Qt::LeftButton);
    EXPECT_EQ(window->current_page(), child_b);
    EXPECT_TRUE(entry(*window, "characterization_prompt_page")->is_selected());
    EXPECT_FALSE(group_entry->is_selected());

    // Clicking the group again folds it.
    QTest::mouseClick(group_entry, Qt::LeftButton);
    EXPECT_FALSE(entry(*window, "system_prompt_page")->isVisible());
}

TEST_F(FluentWindowTest, SwitchingToAFoldedChildUnfoldsItsGroupAndSignals) {
    // Connected after SetUp(), so the page shown first is not counted.
    QSignalSpy changed(window.get(), &FluentWindow::current_page_changed);
    window->switch_to(child_a);
    EXPECT_EQ(window->current_page(), child_a);
    // The group was not clicked, so switch_to() itself must have unfolded it.
    EXPECT_TRUE(entry(*window, "system_prompt_page")->isVisible());
    EXPECT_TRUE(entry(*window, "system_prompt_page")->is_selected());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QWidget*>(), child_a);
    // The page is already current, so no second signal goes out.
    window->switch_to(child_a);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(FluentWindowTest, BottomButtonsRunTheirCallbackAndAreNeverSelected) {
    EXPECT_EQ(theme_button->objectName(), "theme_navigation_button");
    EXPECT_EQ(avatar_button->objectName(), "avatar_navigation_widget");
    EXPECT_EQ(window->navigation_entry("theme_navigation_button"), theme_button);
    // Bottom entries are below the scrolling entries.
    EXPECT_GT(entry_top("theme_navigation_button"), entry_top("scrolling_page"));
    // At the bottom the order is that of adding: theme button, settings page, avatar.
    EXPECT_LT(entry_top("theme_navigation_button"), entry_top("app_settings_page"));
    EXPECT_LT(entry_top("app_settings_page"), entry_top("avatar_navigation_widget"));

    QTest::mouseClick(theme_button, Qt::LeftButton);
    QTest::mouseClick(avatar_button, Qt::LeftButton);
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(avatar_clicks, 1);
    EXPECT_EQ(window->current_page(), platform);
    EXPECT_FALSE(entry(*window, "theme_navigation_button")->is_selected());
    EXPECT_TRUE(entry(*window, "platform_page")->is_selected());

    // The update button relabels and disables itself while it works.
    theme_button->setText("正在检查更新...");
    theme_button->setEnabled(false);
    // Qt gives no mouse clicks to a disabled widget, so the count stays at 1 while the new label
    // is kept.
    QTest::mouseClick(theme_button, Qt::LeftButton);
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(theme_button->text(), "正在检查更新...");

    // A bottom page entry is selectable like any page.
    QTest::mouseClick(entry(*window, "app_settings_page"), Qt::LeftButton);
    EXPECT_EQ(window->current_page(), settings);
}

TEST_F(FluentWindowTest, MenuButtonFoldsThePanelToARailAndBack) {
    NavigationPanel* panel = window->navigation_panel();
    // Expanded from the first layout, without sliding in.
    EXPECT_EQ(panel->width(), NavigationPanel::EXPANDED_WIDTH);
    EXPECT_TRUE(panel->is_expanded());

    QTest::mouseClick(panel->menu_button(), Qt::LeftButton);
    // The state flips at the click; the width may follow later, which is why it is polled below.
    EXPECT_FALSE(panel->is_expanded());
    // The pages take the room the rail leaves (once the window's layout has caught up).
    EXPECT_TRUE(QTest::qWaitFor([&] {
        // For the 1000 pixel wide window the stack must reach at least 998 minus COMPACT_WIDTH,
        // which leaves two pixels of slack.
        return panel->width() == NavigationPanel::COMPACT_WIDTH &&
               window->stacked_widget()->width() >=
                   window->width() - NavigationPanel::COMPACT_WIDTH - 2;
    }));
    EXPECT_LE(window->navigation_entry("platform_page")->width(), NavigationPanel::COMPACT_WIDTH);

    QTest::mouseClick(panel->menu_button(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->width() == NavigationPanel::EXPANDED_WIDTH; }));
    EXPECT_TRUE(panel->is_expanded());
}

TEST(FluentWindowErrors, BadPagesAreRefusedWithoutChangingTheWindow) {
    FluentWindow window;
    QWidget* first = make_page("first_page");
    window.add_sub_interface(first, FluentIcon::PLAY, "First");

    // A refused page stays with the caller, hence the unique_ptr, while first is handed over to
    // the window. This one is refused because without an object name it has no key.
    auto unnamed = std::make_unique<QWidget>();
    EXPECT_THROW(window.add_sub_interface(unnamed.get(), FluentIcon::PLAY, "No name"),
                 std::invalid_argument);
    auto duplicate = std::unique_ptr<QWidget>(make_page("first_page"));
    EXPECT_THROW(window.add_sub_interface(duplicate.get(), FluentIcon::PLAY, "Again"),
                 std::invalid_argument);
    auto orphan = std::unique_ptr<QWidget>(make_page("orphan_page"));
    auto stranger = std::unique_ptr<QWidget>(make_page("stranger_page"));
    // The parent was not added before, so there is no entry to hang the page under.
    EXPECT_THROW(window.add_sub_interface(orphan.get(), FluentIcon::PLAY, "Orphan",
                                          NavigationPosition::TOP, stranger.get()),
                 std::invalid_argument);
    EXPECT_THROW(window.add_sub_interface(first, FluentIcon::PLAY, "Twice"), std::invalid_argument);
    EXPECT_THROW(window.switch_to(stranger.get()), std::invalid_argument);
    // Buttons share one set of keys with the pages, so a page's name cannot be reused. The empty
    // callback is not reached.
    EXPECT_THROW(window.add_navigation_button("first_page", FluentIcon::SYNC, "Clash", {}),
                 std::invalid_argument);

    // After six refusals the window still has its one page and the orphan has no entry, so a
    // refused call must leave nothing half added.
    EXPECT_EQ(window.stacked_widget()->count(), 1);
    EXPECT_EQ(window.current_page(), first);
    EXPECT_EQ(window.navigation_entry("orphan_page"), nullptr);
}
