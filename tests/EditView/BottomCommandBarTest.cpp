/*
 * Drives the command bar through its buttons, actions and timers, and checks what it sends over
 * the event bus, how its buttons change and what it does to the global work status. The fixture
 * records the outgoing events, while the tests play the other side by delivering progress,
 * stop-done and shutdown events. Answers to message boxes and folder dialogs are set up before the
 * click that needs them. The work status is shared by the whole process, so several tests set it
 * by hand to stand for other work or a finished stop.
 */
#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

#include "EditViewFixture.h"
#include "UserInterface/EditView/BottomCommandBar.h"
#include "UserInterface/Widget/SplitButton.h"

using namespace lirane;
using namespace lirane::ui;

namespace {

// Every event the bar sends, in order.
struct BottomCommandBarTest : test::EditViewFixture {
    BottomCommandBarTest() {
        // Only events that the bar itself sends are recorded. Those the tests deliver, such as
        // TASK_UPDATE, stay out of the list and cannot disturb the comparisons.
        for (const Event event : {Event::TASK_START, Event::TASK_STOP, Event::TASK_CONTINUE_CHECK,
                                  Event::TASK_MANUAL_EXPORT}) {
            subscriptions.push_back(
                EventBus::instance().subscribe(event, [this](Event id, const Json& payload) {
                    sent.push_back({{"event", static_cast<int>(id)}, {"payload", payload}});
                }));
        }
        window.resize(1400, 200);
        window.show();
    }
    // The handlers capture this fixture and write to its members, while the bus outlives it, so
    // they must be removed before the members go.
    ~BottomCommandBarTest() override {
        for (const auto& subscription : subscriptions)
            EventBus::instance().unsubscribe(subscription);
    }

    // Runs the event loop after emitting, so that handling queued for the GUI thread is done
    // before the test looks at the bar.
    void deliver(Event event, Json payload = Json::object()) {
        EventBus::instance().emit(event, std::move(payload));
        QCoreApplication::processEvents();
    }
    // Returns a copy and does not clear the record, so events pile up over a test. A test that
    // wants only the later ones resets sent itself.
    Json sent_events() {
        QCoreApplication::processEvents();
        return sent;
    }
    static Json start(bool continuing, TaskType mode = TaskType::TRANSLATION) {
        return {{"event", static_cast<int>(Event::TASK_START)},
                {"payload",
                 {{"continue_status", continuing}, {"current_mode", static_cast<int>(mode)}}}};
    }
    // The button state of a running task: neither start nor continue is possible, only stop.
    bool running_buttons() const {
        return !bar->start_button()->isEnabled() && !bar->continue_action()->isEnabled() &&
               bar->stop_action()->isEnabled();
    }

    QWidget window;
    // Owned by the window as its Qt parent, so it is not deleted here. The window must be declared
    // first because this initializer passes its address.
    BottomCommandBar* bar = new BottomCommandBar(&window);
    std::vector<Subscription> subscriptions;
    // Starts as an empty array, since a null value would not equal Json::array() in the tests that
    // expect no events.
    Json sent = Json::array();
};

} // namespace

TEST_F(BottomCommandBarTest, StartsAtOnceWithoutAnUnfinishedTaskAndShowsTheDashboard) {
    QSignalSpy dashboard(bar, &BottomCommandBar::dashboard_toggled);
    bar->start_button()->primary_button()->click();

    EXPECT_EQ(sent_events(), Json::array({start(false)}));
    EXPECT_TRUE(running_buttons());
    EXPECT_TRUE(bar->is_refreshing());
    EXPECT_EQ(Base::work_status.load(), Status::TASKING);
    ASSERT_EQ(dashboard.count(), 1);
    // Reads the first argument of the first signal: the start asks for the dashboard to be shown.
    EXPECT_TRUE(dashboard.front().front().toBool());
}

TEST_F(BottomCommandBarTest, StartAsksBeforeReplacingAnUnfinishedTask) {
    bar->set_continue_enabled(true);
    // Refusing must leave everything as before: no event, an idle status and the unfinished task
    // still open to be continued.
    test::answer_next_message_box(false);
    bar->start_button()->primary_button()->click();
    EXPECT_EQ(sent_events(), Json::array());
    EXPECT_EQ(Base::work_status.load(), Status::IDLE);
    EXPECT_TRUE(bar->is_continue_enabled());

    test::answer_next_message_box(true);
    bar->start_button()->primary_button()->click();
    EXPECT_EQ(sent_events(), Json::array({start(false)}));
    EXPECT_TRUE(running_buttons());
}

TEST_F(BottomCommandBarTest, NothingStartsWhileOtherWorkHoldsTheStatus) {
    Base::work_status.store(Status::TABLE_TASK);
    bar->start_button()->primary_button()->click();
    // A disabled QAction does not fire on trigger(), so it is enabled by hand to get as far as the
    // bar's own check of the work status.
    bar->continue_action()->setEnabled(true);
    bar->continue_action()->trigger();
    EXPECT_EQ(sent_events(), Json::array());
    EXPECT_EQ(Base::work_status.load(), Status::TABLE_TASK);
    EXPECT_TRUE(bar->start_button()->isEnabled());
    // One notice for each refused attempt, the start and the continue.
    EXPECT_EQ(info_bars(&window).size(), 2);
}

TEST_F(BottomCommandBarTest, ContinueKeepsTheViewAndPolishModeTravelsWithTheStart) {
    QSignalSpy dashboard(bar, &BottomCommandBar::dashboard_toggled);
    bar->polish_mode_action()->trigger();
    EXPECT_EQ(bar->current_mode(), TaskType::POLISH);
    EXPECT_EQ(bar->start_button()->text(), "开始润色");
    EXPECT_TRUE(info_bars(&window).contains("模式已切换为|: 润色模式"));

    bar->set_continue_enabled(true);
    bar->continue_action()->trigger();
    EXPECT_EQ(sent_events(), Json::array({start(true, TaskType::POLISH)}));
    EXPECT_TRUE(running_buttons());
    // Continuing does not switch to the dashboard, unlike a fresh start.
    EXPECT_EQ(dashboard.count(), 0);
}

TEST_F(BottomCommandBarTest, StopAsksAndTheButtonsWaitForTheStopToBeDone) {
    bar->start_button()->primary_button()->click();
    // Lets the start event arrive before the record is cleared, so that only what the stop sends
    // is compared below.
    sent_events();
    sent = Json::array();

    test::answer_next_message_box(false);
    bar->stop_action()->trigger();
    EXPECT_EQ(sent_events(), Json::array());

    test::answer_next_message_box(true);
    bar->stop_action()->trigger();
    EXPECT_EQ(sent_events(), Json::array({{{"event", static_cast<int>(Event::TASK_STOP)},
                                           {"payload", Json::object()}}}));
    EXPECT_FALSE(bar->start_button()->isEnabled()) << "no start before the stop is done";
    EXPECT_FALSE(bar->stop_action()->isEnabled()) << "a stop under way is not asked for again";

    // Stands in for the task that has now stopped. On the done event the bar itself puts the
    // status back to IDLE and asks whether there is something to continue.
    Base::work_status.store(Status::TASKSTOPPED);
    sent = Json::array();
    deliver(Event::TASK_STOP_DONE);
    EXPECT_TRUE(bar->start_button()->isEnabled());
    EXPECT_FALSE(bar->stop_action()->isEnabled());
    EXPECT_FALSE(bar->is_refreshing());
    EXPECT_EQ(Base::work_status.load(), Status::IDLE);
    EXPECT_EQ(sent_events(), Json::array({{{"event", static_cast<int>(Event::TASK_CONTINUE_CHECK)},
                                           {"payload", Json::object()}}}));
}

TEST_F(BottomCommandBarTest, ProgressFollowsTheStatistics) {
    struct Case {
        Json payload;
        QString text;
        int value;
    };
    // The cases run in order on one bar, so the second and third expect what the first left
    // behind. 30 of 120 lines gives 25 percent, and a total of zero must give 0 instead of a
    // division by zero.
    const std::vector<Case> cases = {
        {{{"line", 30}, {"total_line", 120}}, "30/120", 25},
        {Json::object(), "30/120", 25}, // a tick changes nothing
        {{{"line", 5}}, "30/120", 25},  // neither does half a pair
        {{{"line", 0}, {"total_line", 0}}, "0/0", 0},
        {{{"line", 120}, {"total_line", 120}}, "120/120", 100},
    };
    for (const auto& c : cases) {
        deliver(Event::TASK_UPDATE, c.payload);
        EXPECT_EQ(bar->progress_label()->text(), c.text) << c.payload.dump();
        EXPECT_EQ(bar->progress_bar()->value(), c.value) << c.payload.dump();
    }
}

TEST_F(BottomCommandBarTest, SchedulesOnlyFarEnoughAheadAndTakesPastTimesAsTomorrow) {
    test::answer_next_message_box(true);
    // Three seconds ahead is too close and is refused, leaving nothing scheduled; the next test
    // shows that ten seconds is accepted.
    EXPECT_FALSE(bar->schedule_start(QTime::currentTime().addSecs(3)));
    EXPECT_FALSE(bar->is_scheduled());
    EXPECT_EQ(bar->schedule_action()->text(), "定时");

    const QTime past = QTime::currentTime().addSecs(-60);
    ASSERT_TRUE(bar->schedule_start(past));
    EXPECT_TRUE(bar->is_scheduled());
    EXPECT_EQ(bar->schedule_action()->text(), past.toString("HH:mm:ss"));
    // A time one minute ago is next reached in a day less a minute: 86,400,000 - 60,000 =
    // 86,340,000 ms. The tolerance of two seconds below covers the time that passes between the
    // calls.
    const int tomorrow = 24 * 3600 * 1000 - 60 * 1000;
    EXPECT_NEAR(bar->schedule_remaining_ms(), tomorrow, 2000);

    // The schedule button cancels a scheduled start.
    bar->schedule_action()->trigger();
    EXPECT_FALSE(bar->is_scheduled());
    EXPECT_EQ(bar->schedule_action()->text(), "定时");
    EXPECT_TRUE(info_bars(&window).contains("|定时任务已取消  ... "));
    EXPECT_EQ(sent_events(), Json::array());
}

TEST_F(BottomCommandBarTest, AScheduledStartStartsOnlyWhenNothingRuns) {
    ASSERT_TRUE(bar->schedule_start(QTime::currentTime().addSecs(10)));
    Base::work_status.store(Status::TASKING);
    // Restarts the timer with no delay instead of waiting ten seconds; the wait that follows runs
    // the event loop so it can fire.
    bar->schedule_timer()->start(0);
    QTest::qWait(20);
    EXPECT_EQ(sent_events(), Json::array());
    // A start that comes due while a task runs is dropped, not put off: the schedule is gone and
    // the button shows its plain label again.
    EXPECT_FALSE(bar->is_scheduled());
    EXPECT_EQ(bar->schedule_action()->text(), "定时");

    Base::work_status.store(Status::IDLE);
    ASSERT_TRUE(bar->schedule_start(QTime::currentTime().addSecs(10)));
    bar->schedule_timer()->start(0);
    QTest::qWait(20);
    EXPECT_EQ(sent_events(), Json::array({start(false)}));
    EXPECT_TRUE(bar->arrow_button()->isChecked());
}

TEST_F(BottomCommandBarTest, ExportSendsTheChosenFolder) {
    answer_folder_dialog(dir.path());
    bar->export_action()->trigger();
    const Json events = sent_events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], static_cast<int>(Event::TASK_MANUAL_EXPORT));
    // Compared as paths and not as strings, so a mere difference in separators does not matter.
    EXPECT_EQ(std::filesystem::path(events[0]["payload"]["export_path"].get<std::string>()),
              dir.path());
}

TEST_F(BottomCommandBarTest, ShutDownStopsTheTimers) {
    bar->start_button()->primary_button()->click();
    ASSERT_TRUE(bar->is_refreshing());
    // Set by hand without delivering TASK_STOP_DONE, so nothing has ended the refreshing. Both the
    // refresh and the scheduled start are then pending when the shutdown arrives, and it has to
    // stop the two of them.
    Base::work_status.store(Status::IDLE);
    ASSERT_TRUE(bar->schedule_start(QTime::currentTime().addSecs(60)));
    deliver(Event::APP_SHUT_DOWN);
    EXPECT_FALSE(bar->is_refreshing());
    EXPECT_FALSE(bar->is_scheduled());
}
