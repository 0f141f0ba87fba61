/*
 * Checks toasts inside a real window: where they stand, how they wrap, when they close and how the
 * rest move up. The window's InfoBarManager keeps the list of open toasts and holds the margins
 * and spacing the tests measure against. A closed toast is deleted later, not at once, so tests
 * call flush_deletes() before they check that it is gone.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <stdexcept>
#include <thread>

#include "UserInterface/Widget/InfoBar.h"
#include "UserInterface/Widget/InfoBarManager.h"

using namespace lirane::ui;

namespace {

class InfoBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        window->resize(800, 600);
        window->show();
    }

    // Lets deleteLater() run, so a closed toast is really gone.
    static void flush_deletes() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<QWidget> window;
};

} // namespace

TEST_F(InfoBarTest, ShowsAtTheTopCentreOfItsWindow) {
    InfoBar* bar = InfoBar::success("完成", "翻译已完成", window.get(), -1);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->parentWidget(), window.get());
    EXPECT_EQ(bar->kind(), InfoBarKind::SUCCESS);
    EXPECT_EQ(bar->title(), "完成");
    EXPECT_EQ(bar->content(), "翻译已完成");
    // The window is 800 wide, so the centre is 400; one pixel is allowed for rounding.
    EXPECT_NEAR(bar->geometry().center().x(), window->width() / 2, 1);
    EXPECT_EQ(bar->y(), InfoBarManager::TOP_MARGIN);

    // It follows the window when the window is resized.
    window->resize(1200, 600);
    QCoreApplication::processEvents();
    EXPECT_NEAR(bar->geometry().center().x(), 600, 1);
}

TEST_F(InfoBarTest, LongMessagesWrapInsideTheWindow) {
    const QString long_text = QString("很长的消息 a rather long message ").repeated(12);
    InfoBar* bar = InfoBar::warning("Warning", long_text, window.get(), -1);
    EXPECT_LE(bar->width(), window->width() - 2 * InfoBarManager::SIDE_MARGIN);
    EXPECT_GE(bar->x(), InfoBarManager::SIDE_MARGIN - 1);
    // The whole message is there, on several lines.
    EXPECT_EQ(bar->content(), long_text);
    EXPECT_GT(bar->height(), 3 * bar->fontMetrics().height());
}

TEST_F(InfoBarTest, ClosesItselfAfterItsDuration) {
    // QPointer turns null when the toast is deleted; a plain pointer would dangle. The duration is
    // 30 ms, and -1 below means the toast stays.
    QPointer<InfoBar> bar = InfoBar::info("Note", "short", window.get(), 30);
    QSignalSpy closed(bar.data(), &InfoBar::closed);
    QPointer<InfoBar> staying = InfoBar::error("Error", "stays", window.get(), -1);

    ASSERT_TRUE(closed.wait(3000));
    flush_deletes();
    EXPECT_TRUE(bar.isNull());
    // The toast without a duration outlives the other by far and is still there.
    ASSERT_FALSE(staying.isNull());
    EXPECT_TRUE(staying->isVisible());
    EXPECT_EQ(InfoBarManager::of(window.get())->bars(), QList<InfoBar*>{staying.data()});
}

TEST_F(InfoBarTest, StacksAndClosesUpWhenOneIsClosed) {
    InfoBar* first = InfoBar::info("One", "first", window.get(), -1);
    QPointer<InfoBar> second = InfoBar::warning("Two", "second", window.get(), -1);
    InfoBar* third = InfoBar::error("Three", "third", window.get(), -1);
    // QRect::bottom() is top + height - 1, hence the + 1: a bar at 10 with height 40 has bottom
    // 49, and the gap starts at 50.
    EXPECT_EQ(second->y(), first->geometry().bottom() + 1 + InfoBarManager::SPACING);
    EXPECT_EQ(third->y(), second->geometry().bottom() + 1 + InfoBarManager::SPACING);
    // Kept now, because second is gone by the time third has moved into its place.
    const int second_top = second->y();

    QTest::mouseClick(second->close_button(), Qt::LeftButton);
    flush_deletes();
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(QTest::qWaitFor([&] { return third->y() == second_top; }, 3000));
    EXPECT_EQ(InfoBarManager::of(window.get())->bars(), (QList<InfoBar*>{first, third}));
}

TEST_F(InfoBarTest, RefusesAMissingWindowOrAWorkerThread) {
    EXPECT_THROW(InfoBar::info("t", "c", nullptr), std::invalid_argument);

    bool refused = false;
    // The exception is caught inside the thread, since one that escaped would end the program.
    // join() comes before the read of refused, so a plain bool is enough.
    std::thread worker([&] {
        try {
            InfoBar::info("t", "c", window.get());
        } catch (const std::logic_error&) {
            refused = true;
        }
    });
    worker.join();
    EXPECT_TRUE(refused);
    // The refusal must leave no toast behind as a child of the window.
    EXPECT_TRUE(window->findChildren<InfoBar*>().isEmpty());
}
