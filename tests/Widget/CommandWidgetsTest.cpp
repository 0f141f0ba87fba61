/*
 * Exercises the command widgets in a window that is really shown, because menus, overflow and
 * animation all depend on visibility. SplitButton must keep its click and its menu apart, and
 * CommandBar must move commands between the bar and its "more" menu as the width changes. The two
 * animated widgets share one typed test that separates being started from drawing frames.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "UserInterface/Widget/BusyIndicator.h"
#include "UserInterface/Widget/CommandBar.h"
#include "UserInterface/Widget/IndeterminateProgressBar.h"
#include "UserInterface/Widget/SplitButton.h"

using namespace lirane::ui;

TEST(SplitButton, MainPartClicksAndArrowPartOpensTheMenu) {
    QWidget window;
    auto* button = new SplitButton("保存", &window);
    window.show();
    QSignalSpy clicked(button, &SplitButton::clicked);

    // Without a menu the arrow has nothing to offer.
    EXPECT_FALSE(button->drop_button()->isEnabled());

    auto* menu = new QMenu;
    QAction* save_as = menu->addAction("另存为");
    button->set_menu(menu);
    // The menu was created without a parent; set_menu makes the button its parent and thus its
    // owner.
    EXPECT_EQ(menu->parent(), button);
    EXPECT_TRUE(button->drop_button()->isEnabled());

    QTest::mouseClick(button->primary_button(), Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_FALSE(menu->isVisible());

    // The menu opens without blocking, so the test can go on to click in it. The arrow must not
    // count as a click on the button itself.
    QTest::mouseClick(button->drop_button(), Qt::LeftButton);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(clicked.count(), 1);
    QSignalSpy chosen(save_as, &QAction::triggered);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(save_as).center());
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_FALSE(menu->isVisible());

    button->set_text("导出");
    EXPECT_EQ(button->text(), "导出");
}

TEST(CommandBar, TrailingCommandsMoveIntoTheMoreMenuWhenNarrow) {
    QWidget window;
    auto* bar = new CommandBar(&window);
    std::vector<QAction*> actions;
    for (const char* text : {"开始翻译", "停止", "导出已完成内容", "定时开始"}) {
        actions.push_back(new QAction(text, bar));
        bar->add_action(actions.back());
        if (actions.size() == 2)
            bar->add_separator();
    }
    window.show();

    // The size hint is wide enough for all four commands, so nothing overflows.
    bar->resize(bar->sizeHint());
    EXPECT_TRUE(bar->overflow_actions().isEmpty());
    EXPECT_FALSE(bar->more_button()->isVisible());

    // Only room for the first command and the "more" button.
    const int first_width = bar->findChildren<QToolButton*>("command_bar_button")[0]->width();
    // bar->height() leaves room for the "more" button, and the 10 extra pixels are too few for a
    // second command.
    bar->resize(first_width + CommandBar::SPACING + bar->height() + 10, bar->height());
    EXPECT_EQ(bar->overflow_actions(), (QList<QAction*>{actions[1], actions[2], actions[3]}));
    EXPECT_TRUE(bar->more_button()->isVisible());
    // Three commands and the separator that follows the second one.
    EXPECT_EQ(bar->more_button()->menu()->actions().size(), 4); // with the separator

    // A hidden command is neither on the bar nor in the menu.
    actions[3]->setVisible(false);
    // Hiding an action updates the overflow at once, without a resize.
    EXPECT_EQ(bar->overflow_actions(), (QList<QAction*>{actions[1], actions[2]}));

    bar->resize(bar->sizeHint());
    EXPECT_TRUE(bar->overflow_actions().isEmpty());
    EXPECT_FALSE(bar->more_button()->isVisible());
}

// The same test body runs once for each widget type, so both must offer start, stop, is_running
// and is_animating.
template <typename Widget>
class Animated : public ::testing::Test {};
using AnimatedWidgets = ::testing::Types<BusyIndicator, IndeterminateProgressBar>;
TYPED_TEST_SUITE(Animated, AnimatedWidgets);

TYPED_TEST(Animated, DrawsFramesOnlyWhileStartedAndVisible) {
    QWidget window;
    auto* widget = new TypeParam(&window);
    // Starting before the window is shown records the wish to run, but no frames are drawn yet.
    widget->start();
    EXPECT_TRUE(widget->is_running());
    EXPECT_FALSE(widget->is_animating());

    window.show();
    EXPECT_TRUE(widget->is_animating());
    // Hiding pauses the frames and keeps the running state, so showing the window again resumes
    // them without another start().
    window.hide();
    EXPECT_FALSE(widget->is_animating());
    EXPECT_TRUE(widget->is_running());
    window.show();
    EXPECT_TRUE(widget->is_animating());

    // Called while the window is visible, so the end of the animation is due to stop() and not to
    // hiding.
    widget->stop();
    EXPECT_FALSE(widget->is_running());
    EXPECT_FALSE(widget->is_animating());
}
