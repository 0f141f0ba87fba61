#include "Base/EventLoop.h"

namespace lirane {

void EventLoop::post(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
    }
    wake_.notify_all();
}

void EventLoop::quit() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
}

bool EventLoop::run_one(std::unique_lock<std::mutex>& lock) {
    if (queue_.empty()) {
        return false;
    }
    auto work = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    work();
    lock.lock();
    return true;
}

void EventLoop::run() {
    std::unique_lock lock(mutex_);
    quit_ = false;
    while (true) {
        wake_.wait(lock, [this] { return quit_ || !queue_.empty(); });
        if (quit_) {
            // Work queued before the loop ends still runs, as with the window's event loop.
            while (run_one(lock)) {
            }
            return;
        }
        run_one(lock);
    }
}

std::size_t EventLoop::process_pending() {
    std::unique_lock lock(mutex_);
    std::size_t count = 0;
    while (run_one(lock)) {
        ++count;
    }
    return count;
}

bool EventLoop::run_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock lock(mutex_);
    while (true) {
        while (run_one(lock)) {
        }
        lock.unlock();
        if (done()) {
            return true;
        }
        lock.lock();
        // Wake up now and then even without work so that a condition changed by another
        // thread without posting is still seen.
        if (!wake_.wait_until(lock,
                              std::min(deadline, std::chrono::steady_clock::now() +
                                                     std::chrono::milliseconds(10)),
                              [this] { return !queue_.empty(); }) &&
            std::chrono::steady_clock::now() >= deadline) {
            lock.unlock();
            return done();
        }
    }
}

} // namespace lirane
