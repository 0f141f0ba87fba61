#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace lirane {

// Runs `work` on inputs as the caller submits them, on helper threads (one per core), and
// hands each result to `take` on the caller's thread in the order the inputs were submitted,
// so the outcome is the same as doing the work in turn. At most `window` inputs are in flight
// at once, so a large book is never held whole. An exception thrown by `work` reaches the
// caller in the input's place in the order; the helpers are stopped and joined before anything
// leaves the object.
template <class Input, class Output>
class OrderedWorkers {
public:
    using Work = std::function<Output(Input&)>;
    using Take = std::function<void(Output&&)>;

    OrderedWorkers(Work work, Take take, std::size_t window = 16)
        : work_(std::move(work)), take_(std::move(take)),
          window_(std::max<std::size_t>(1, window)) {
        const std::size_t helpers = std::max(1u, std::thread::hardware_concurrency());
        for (std::size_t i = 0; i < helpers; ++i) {
            helpers_.emplace_back([this] { help(); });
        }
    }
    OrderedWorkers(const OrderedWorkers&) = delete;
    OrderedWorkers& operator=(const OrderedWorkers&) = delete;

    ~OrderedWorkers() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            jobs_.clear();
        }
        job_ready_.notify_all();
        for (auto& helper : helpers_) {
            helper.join();
        }
    }

    // Queues the input, first handing over the results that are due and waiting while the
    // window is full.
    void submit(Input&& input) {
        std::unique_lock lock(mutex_);
        deliver_due(lock, submitted_ - delivered_ >= window_);
        jobs_.emplace_back(submitted_++, std::move(input));
        lock.unlock();
        job_ready_.notify_one();
    }

    // Hands over every remaining result, in order.
    void finish() {
        std::unique_lock lock(mutex_);
        while (delivered_ < submitted_) {
            deliver_due(lock, true);
        }
    }

private:
    struct Result {
        std::optional<Output> output;
        std::exception_ptr error;
    };

    void help() {
        for (;;) {
            std::unique_lock lock(mutex_);
            job_ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) {
                return;
            }
            auto [index, input] = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            Result result;
            try {
                result.output.emplace(work_(input));
            } catch (...) {
                result.error = std::current_exception();
            }
            lock.lock();
            done_.emplace(index, std::move(result));
            lock.unlock();
            result_ready_.notify_all();
        }
    }

    // Hands over the results that are next in order; with `wait_for_one`, waits until at least
    // one is there.
    void deliver_due(std::unique_lock<std::mutex>& lock, bool wait_for_one) {
        if (wait_for_one) {
            result_ready_.wait(lock, [this] { return done_.contains(delivered_); });
        }
        for (auto next = done_.find(delivered_); next != done_.end();
             next = done_.find(delivered_)) {
            Result result = std::move(next->second);
            done_.erase(next);
            ++delivered_;
            lock.unlock();
            if (result.error) {
                std::rethrow_exception(result.error);
            }
            take_(std::move(*result.output));
            lock.lock();
        }
    }

    Work work_;
    Take take_;
    const std::size_t window_;
    std::mutex mutex_;
    std::condition_variable job_ready_;
    std::condition_variable result_ready_;
    std::deque<std::pair<std::size_t, Input>> jobs_;
    std::map<std::size_t, Result> done_;
    std::size_t submitted_ = 0;
    std::size_t delivered_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> helpers_;
};

} // namespace lirane
