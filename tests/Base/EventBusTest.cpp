/*
 * Checks that events pass from EventBus through an EventLoop to their handlers. An emit only
 * queues the event; handlers run when a test drives the loop, on the thread that does so. Most
 * tests collect the calls in a local list and compare it after process_pending.
 */
#include "Base/EventBus.h"
#include "Base/EventLoop.h"

#include "ConsoleCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace lirane;
using namespace std::chrono_literals;

namespace {

// The loop is declared first so that it is destroyed last: the bus holds a pointer to it as its
// dispatcher.
struct BusFixture : ::testing::Test {
    BusFixture() { bus.set_dispatcher(&loop); }
    EventLoop loop;
    EventBus bus;
};

} // namespace

TEST_F(BusFixture, EmitOnlyQueuesAndDeliversInQueueOrderThenSubscriptionOrder) {
    std::vector<std::string> calls;
    // Appended, not "a" + text: GCC 12 takes the inlined insert at the front of a temporary
    // for an overlapping copy (a false -Wrestrict warning in release builds).
    bus.subscribe(Event::TASK_UPDATE, [&](Event, const Json& p) {
        calls.push_back(std::string("a").append(p["n"].dump()));
    });
    bus.subscribe(Event::TASK_UPDATE, [&](Event, const Json& p) {
        calls.push_back(std::string("b").append(p["n"].dump()));
    });
    bus.subscribe(Event::TASK_STOP, [&](Event e, const Json&) {
        calls.push_back(std::string("stop").append(std::to_string(static_cast<int>(e))));
    });

    bus.emit(Event::TASK_UPDATE, {{"n", 1}});
    bus.emit(Event::TASK_STOP);
    bus.emit(Event::TASK_UPDATE, {{"n", 2}});
    EXPECT_TRUE(calls.empty()) << "emit must never call a handler directly";

    loop.process_pending();
    // Events keep the order of their emits, and for each event the handlers keep the order in
    // which they subscribed. 230 is the number of TASK_STOP.
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "stop230", "a2", "b2"}));
}

TEST_F(BusFixture, SameHandlerSubscribedTwiceRunsTwiceAndUnsubscribeRemovesOneRegistration) {
    int calls = 0;
    auto handler = [&](Event, const Json&) { ++calls; };
    // The returned subscription stands for this one registration and not for the handler, so
    // removing it leaves the other in place: 2 calls before, 1 more after.
    const auto first = bus.subscribe(Event::TASK_STOP, handler);
    bus.subscribe(Event::TASK_STOP, handler);
    bus.emit(Event::TASK_STOP);
    loop.process_pending();
    EXPECT_EQ(calls, 2);

    bus.unsubscribe(first);
    bus.unsubscribe(first); // a second time has no effect
    bus.emit(Event::TASK_STOP);
    loop.process_pending();
    EXPECT_EQ(calls, 3);
}

TEST_F(BusFixture, EventWithoutSubscriberIsDropped) {
    bus.emit(Event::TERM_TRANSLATE_SAVE_DONE, {{"status", "success"}});
    // The event still counts as one piece of work for the loop, although no handler runs.
    EXPECT_EQ(loop.process_pending(), 1u);
    int calls = 0;
    bus.subscribe(Event::TERM_TRANSLATE_SAVE_DONE, [&](Event, const Json&) { ++calls; });
    loop.process_pending();
    EXPECT_EQ(calls, 0) << "a dropped event is not replayed to later subscribers";
}

TEST_F(BusFixture, EmitFromHandlerIsQueuedBehindWaitingEvents) {
    std::vector<int> order;
    bus.subscribe(Event::TASK_START, [&](Event, const Json&) {
        order.push_back(1);
        // TASK_STOP is already waiting, so this event goes behind it: the start handler gives 1
        // and 2, the stop handler 3, and the update handler 4.
        bus.emit(Event::TASK_UPDATE);
        order.push_back(2); // still inside the handler: the new event has not run
    });
    bus.subscribe(Event::TASK_STOP, [&](Event, const Json&) { order.push_back(3); });
    bus.subscribe(Event::TASK_UPDATE, [&](Event, const Json&) { order.push_back(4); });
    bus.emit(Event::TASK_START);
    bus.emit(Event::TASK_STOP);
    loop.process_pending();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(BusFixture, FailingHandlerIsReportedAndTheOthersStillRun) {
    std::vector<Event> failures;
    bus.set_failure_reporter([&](Event e, const std::exception_ptr&) { failures.push_back(e); });
    int later = 0;
    // Subscribed before the counting handler, so that handler is reached only if delivery goes on
    // after the exception. The second emit shows that a failing handler stays subscribed.
    bus.subscribe(Event::TASK_STOP, [](Event, const Json&) { throw std::runtime_error("boom"); });
    bus.subscribe(Event::TASK_STOP, [&](Event, const Json&) { ++later; });
    bus.emit(Event::TASK_STOP);
    bus.emit(Event::TASK_STOP);
    loop.process_pending();
    EXPECT_EQ(later, 2);
    EXPECT_EQ(failures, (std::vector<Event>{Event::TASK_STOP, Event::TASK_STOP}));
}

TEST_F(BusFixture, HandlerUnsubscribedDuringDeliveryIsNotCalledAfterwards) {
    // Declared before the first handler, which captures it by reference; it gets its value below,
    // before the event is emitted. Delivery must check that a registration still exists before
    // calling it, or a list copied at the start would still call this one.
    Subscription second;
    int second_calls = 0;
    bus.subscribe(Event::APP_SHUT_DOWN, [&](Event, const Json&) { bus.unsubscribe(second); });
    second = bus.subscribe(Event::APP_SHUT_DOWN, [&](Event, const Json&) { ++second_calls; });
    bus.emit(Event::APP_SHUT_DOWN);
    loop.process_pending();
    EXPECT_EQ(second_calls, 0);
}

TEST(EventBus, EventsEmittedBeforeADispatcherWaitForIt) {
    EventBus bus;
    EventLoop loop;
    std::vector<int> seen;
    bus.subscribe(Event::TASK_UPDATE, [&](Event, const Json& p) { seen.push_back(p["n"]); });
    bus.emit(Event::TASK_UPDATE, {{"n", 1}});
    bus.emit(Event::TASK_UPDATE, {{"n", 2}});
    // Setting the dispatcher releases the two waiting events, and they must stay ahead of the
    // third, which is emitted afterwards.
    bus.set_dispatcher(&loop);
    bus.emit(Event::TASK_UPDATE, {{"n", 3}});
    loop.process_pending();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(EventBus, EmitsFromManyThreadsAllArriveOnTheLoopThreadInEachThreadsOrder) {
    EventBus bus;
    EventLoop loop;
    bus.set_dispatcher(&loop);
    constexpr int THREADS = 6, PER_THREAD = 500;
    // Neither this list nor the counter has a lock; they rely on handlers running on the loop
    // thread alone, which the handler itself checks.
    std::vector<std::vector<int>> seen(THREADS);
    std::size_t delivered = 0;
    bool all_on_loop_thread = true;
    const auto loop_thread = std::this_thread::get_id();
    bus.subscribe(Event::TASK_UPDATE, [&](Event, const Json& p) {
        all_on_loop_thread = all_on_loop_thread && std::this_thread::get_id() == loop_thread;
        seen[p["t"].get<int>()].push_back(p["i"].get<int>());
        ++delivered;
    });

    // Declared after the bus and the loop, so if the assertion below ends the test early, the
    // threads are joined before either is destroyed.
    std::vector<std::jthread> emitters;
    for (int t = 0; t < THREADS; ++t) {
        emitters.emplace_back([&bus, t] {
            for (int i = 0; i < PER_THREAD; ++i) {
                bus.emit(Event::TASK_UPDATE, {{"t", t}, {"i", i}});
            }
        });
    }
    // Waits for all 3000 deliveries, with a time limit so that a lost event fails the test and
    // does not hang it.
    ASSERT_TRUE(loop.run_until([&] { return delivered == THREADS * PER_THREAD; }, 20s));
    emitters.clear();
    EXPECT_TRUE(all_on_loop_thread);
    for (const auto& per_thread : seen) {
        ASSERT_EQ(per_thread.size(), static_cast<std::size_t>(PER_THREAD));
        // Only the order within one thread is fixed; events of different threads may mix freely.
        EXPECT_TRUE(std::is_sorted(per_thread.begin(), per_thread.end()));
    }
}

TEST(EventLoop, RunEndsOnQuitAfterRunningWorkAlreadyQueued) {
    EventLoop loop;
    std::vector<int> ran;
    // Posts from another thread, so work may arrive before or after run starts; both must work.
    std::jthread poster([&] {
        loop.post([&] { ran.push_back(1); });
        loop.post([&] {
            ran.push_back(2);
            loop.quit();
            // Posted after quit, yet it must still run: quit ends the loop only once the queue has
            // been worked off.
            loop.post([&] { ran.push_back(3); });
        });
    });
    loop.run();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(EventBus, TheProcessWideBusLogsAFailingHandler) {
    test::ConsoleCapture console;
    EventLoop loop;
    auto& bus = EventBus::instance();
    bus.set_dispatcher(&loop);
    // The brackets in the message would be markup to the console, and the log line must show them
    // as they are.
    const auto subscription = bus.subscribe(Event::TABLE_UPDATE, [](Event, const Json&) {
        throw std::runtime_error("row [3] missing");
    });
    bus.emit(Event::TABLE_UPDATE);
    loop.process_pending();
    // The bus outlives this test while the loop and the console capture do not, so both the
    // handler and the dispatcher are removed here.
    bus.unsubscribe(subscription);
    bus.set_dispatcher(nullptr);
    EXPECT_EQ(console.text(), "[ERROR] A handler of event 898 failed: row [3] missing\n");
}
