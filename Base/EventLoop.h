#pragma once

#include "Base/Dispatcher.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace lirane {

// The interface thread of the headless front end and of the tests: a blocking queue of work
// run on the thread that calls run().
class EventLoop : public Dispatcher {
public:
    void post(std::function<void()> work) override;

    // Runs posted work until quit() is called (from any thread, or from posted work).
    void run();
    void quit();

    // Runs the work queued so far, and what it posts in turn, until the queue is empty.
    // Returns the number of pieces of work run.
    std::size_t process_pending();

    // Runs posted work until the predicate holds or the time-out passes; returns the
    // predicate's final value. For tests waiting on worker threads.
    bool run_until(const std::function<bool()>& done, std::chrono::milliseconds timeout);

private:
    bool run_one(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool quit_ = false;
};

} // namespace lirane
