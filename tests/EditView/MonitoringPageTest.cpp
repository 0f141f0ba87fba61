/*
 * Checks how task updates become the figures on the dashboard, how counts and durations are
 * shortened, and how live threads are counted by name. The page tests set `Base::work_status`,
 * send an event through the bus and compare the card texts. The status decides the ring's caption,
 * the payload feeds the figures, and the worker count comes from a callback. The last test starts
 * real threads and needs no page.
 */
#include <pthread.h>

#include <QLabel>
#include <atomic>
#include <thread>

#include "EditViewFixture.h"
#include "ModuleFolders/Cache/CacheProjectStatistics.h"
#include "UserInterface/EditView/LiveThreads.h"
#include "UserInterface/EditView/MonitorFormat.h"
#include "UserInterface/EditView/MonitoringPage.h"
#include "UserInterface/Widget/CombinedLineCard.h"
#include "UserInterface/Widget/DashboardCard.h"
#include "UserInterface/Widget/MetricValue.h"
#include "UserInterface/Widget/ProgressRing.h"
#include "UserInterface/Widget/ProgressRingCard.h"
#include "UserInterface/Widget/Waveform.h"
#include "UserInterface/Widget/WaveformCard.h"

using namespace lirane;
using namespace lirane::ui;

namespace {

struct MonitoringPageTest : test::EditViewFixture {
    // Delivers an event to the page as the bus does.
    void deliver(Event event, Json payload = Json::object()) {
        EventBus::instance().emit(event, std::move(payload));
        // Lets deliveries queued for the interface thread run before the test reads the cards.
        QCoreApplication::processEvents();
    }
    static QString figure(const DashboardCard* card) { return card->value() + " " + card->unit(); }

    // Declared before `page`, whose callback reads it through `this`, so a test can change the
    // number between two events.
    int workers = 3;
    MonitoringPage page{nullptr, [this] { return workers; }};
};

} // namespace

TEST(MonitorFormat, CountsAndDurations) {
    struct Case {
        Figure got;
        Figure expected;
    };
    // Values below 1000 stay whole; above that they are divided and given two decimals, so 1500
    // becomes 1.50 K. With `false` the scale stops at K, so 1500000 gives 1500.00. Seconds are
    // cut, not rounded (59.9 shows 59), and 5400 / 3600 gives 1.50 H.
    const std::vector<Case> cases = {
        {format_count(0, "Line"), {"0", "Line"}},
        {format_count(999, "Line"), {"999", "Line"}},
        {format_count(1500, "Line"), {"1.50", "KLine"}},
        {format_count(2500000, "Token"), {"2.50", "MToken"}},
        {format_count(1500000, "Task", false), {"1500.00", "KTask"}},
        {format_duration(0), {"0", "S"}},
        {format_duration(59.9), {"59", "S"}},
        {format_duration(90), {"1.50", "M"}},
        {format_duration(270), {"4.50", "M"}},
        {format_duration(5400), {"1.50", "H"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got.value, c.expected.value);
        EXPECT_EQ(c.got.unit, c.expected.unit);
    }
}

TEST_F(MonitoringPageTest, BeforeAnyTaskTheRingSaysNoTask) {
    workers = 0;
    // The payload is an empty object, so the ring has no line counts to work from and must show
    // the idle text with value 0.
    deliver(Event::TASK_UPDATE);
    EXPECT_EQ(page.progress_card()->ring()->text(), "无任务");
    EXPECT_EQ(page.progress_card()->ring()->value(), 0);
    EXPECT_EQ(figure(page.workers_card()), "0 Task");
}

TEST_F(MonitoringPageTest, ShowsTheFiguresOfARunningTask) {
    Base::work_status.store(Status::TASKING);
    // The start lies 90 seconds back, which gives 1.50 M elapsed. At 300 lines in 90 seconds the
    // other 900 need 270 seconds, shown as 4.50 M.
    deliver(Event::TASK_UPDATE, {{"start_time", CacheProjectStatistics::now() - 90},
                                 {"line", 300},
                                 {"total_line", 1200},
                                 {"token", 1500},
                                 {"total_completion_tokens", 900},
                                 {"total_requests", 40},
                                 {"error_requests", 2}});

    EXPECT_EQ(figure(page.elapsed_card()), "1.50 M");
    EXPECT_EQ(figure(page.remaining_card()), "4.50 M");
    EXPECT_EQ(page.lines_card()->left()->value() + page.lines_card()->left()->unit(), "300Line");
    EXPECT_EQ(page.lines_card()->right()->value() + page.lines_card()->right()->unit(), "900Line");
    EXPECT_EQ(figure(page.tokens_card()), "1.50 KToken");
    // The speed comes from completion tokens over elapsed time, 900 / 90 = 10, and not from the
    // 1500 in `token`. Stability is the share of requests without error, (40 - 2) / 40 = 95 %.
    EXPECT_EQ(figure(page.speed_card()), "10.00 T/S");
    EXPECT_EQ(figure(page.stability_card()), "95.00 %");
    EXPECT_EQ(figure(page.workers_card()), "3 Task");
    // The ring counts in hundredths of a percent: 300 / 1200 is 25.00 %, so its value is 2500.
    EXPECT_EQ(page.progress_card()->ring()->value(), 2500);
    EXPECT_EQ(page.progress_card()->ring()->text(), "任务中\n25.00%");
    EXPECT_DOUBLE_EQ(page.waveform_card()->waveform()->history().back(), 10.0);

    // A payload without every key of a group leaves that group as it was.
    deliver(Event::TASK_UPDATE, {{"line", 600}, {"token", 5}, {"total_requests", 41}});
    // The 600 came without `total_line`, so the earlier 300 stays; the token and request groups
    // are incomplete in the same way.
    EXPECT_EQ(page.lines_card()->left()->value(), "300");
    EXPECT_EQ(figure(page.tokens_card()), "1.50 KToken");
    EXPECT_EQ(figure(page.stability_card()), "95.00 %");

    Base::work_status.store(Status::STOPING);
    workers = 1500;
    // Even an empty update refreshes the caption and the worker count, while the ring keeps its 25
    // %.
    deliver(Event::TASK_UPDATE); // the bottom bar's tick
    EXPECT_EQ(page.progress_card()->ring()->text(), "停止中\n25.00%");
    EXPECT_EQ(figure(page.workers_card()), "1.50 KTask");
}

TEST_F(MonitoringPageTest, AfterTheTaskTheRingReturnsAndTheFiguresStay) {
    Base::work_status.store(Status::TASKING);
    deliver(Event::TASK_UPDATE, {{"start_time", CacheProjectStatistics::now() - 10},
                                 {"line", 1500},
                                 {"total_line", 1500},
                                 {"token", 20},
                                 {"total_completion_tokens", 20},
                                 {"total_requests", 3},
                                 {"error_requests", 0}});
    EXPECT_EQ(page.lines_card()->left()->value() + page.lines_card()->left()->unit(), "1.50KLine");
    EXPECT_EQ(page.progress_card()->ring()->text(), "任务中\n100.00%");

    // The status changes before the event, so the page finds no task running when it reacts. Only
    // the ring is reset; the line and stability figures remain readable.
    Base::work_status.store(Status::IDLE);
    deliver(Event::TASK_COMPLETED);
    EXPECT_EQ(page.progress_card()->ring()->text(), "无任务");
    EXPECT_EQ(page.progress_card()->ring()->value(), 0);
    EXPECT_EQ(page.lines_card()->left()->value(), "1.50");
    EXPECT_EQ(figure(page.stability_card()), "100.00 %");
}

TEST(LiveThreads, CountsTheDistinctThreadNamesWithThePrefix) {
    // Other threads of this process may already bear such names, so the later counts are compared
    // with this one.
    const int before = count_live_threads("translator");
    std::atomic<bool> release{false};
    std::atomic<int> running{0};
    auto wait_for_release = [&] {
        ++running;
        while (!release)
            std::this_thread::yield();
    };
    std::vector<std::thread> workers;
    for (int i = 0; i < 2; ++i) {
        workers.emplace_back([&, i] {
            // The name must be set before the helper starts, because on Linux a new thread takes
            // the name of the thread that creates it. "translator-0" also fits the system's limit
            // of 15 characters.
            pthread_setname_np(pthread_self(), ("translator-" + std::to_string(i)).c_str());
            // A helper thread of the worker (as a name resolver would be) inherits its name.
            std::thread helper(wait_for_release);
            wait_for_release();
            helper.join();
        });
    }
    // Two workers and two helpers make four. Each raises `running` only after the names are set,
    // so the count below cannot come too early.
    while (running < 4)
        std::this_thread::yield();
    // Four threads share two names, "translator-0" and "translator-1", so the count rises by two,
    // not four.
    EXPECT_EQ(count_live_threads("translator"), before + 2);
    EXPECT_EQ(count_live_threads("no-such-thread-"), 0);
    release = true;
    for (auto& worker : workers)
        worker.join();
    // Each worker joins its helper before it returns, so joining the two workers ends all four
    // threads.
    EXPECT_EQ(count_live_threads("translator"), before);
}
