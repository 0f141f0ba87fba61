/*
 * Runs queued jobs on worker threads and, at the end, on the thread that calls finish. Submitted
 * jobs wait in a deque; take moves one out, run executes it and records a failure, and both keep
 * the count of running jobs under the one mutex. The queued_ condition wakes workers for new jobs
 * or closing, while settled_ tells finish that a job has ended. Jobs should be submitted before
 * finish, since destruction discards whatever is still queued.
 */
#include "ModuleFolders/FileReader/IdentificationPool.h"

#include <utility>

namespace lirane {

namespace {

// Per thread, so worker threads see null here unless a job opens a Scope itself.
thread_local IdentificationPool* current_pool = nullptr;

} // namespace

IdentificationPool::IdentificationPool(std::size_t workers) {
    for (std::size_t i = 0; i < workers; ++i) {
        workers_.emplace_back([this] { work(); });
    }
}

IdentificationPool::~IdentificationPool() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
        // Emptying the queue together with setting closing_ makes each worker's next take return
        // false, so the joins wait only for jobs already started.
        jobs_.clear();
    }
    queued_.notify_all();
    for (auto& worker : workers_) {
        worker.join();
    }
}

std::size_t IdentificationPool::default_workers() {
    const std::size_t cores = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown; 0 and 1 both give one worker,
    // and 8 gives 7.
    return cores > 1 ? cores - 1 : 1;
}

void IdentificationPool::submit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    queued_.notify_one();
}

bool IdentificationPool::take(std::function<void()>& job, bool wait) {
    std::unique_lock lock(mutex_);
    if (wait) {
        queued_.wait(lock, [this] { return closing_ || !jobs_.empty(); });
    }
    if (jobs_.empty()) {
        return false;
    }
    job = std::move(jobs_.front());
    jobs_.pop_front();
    // Counted under the same lock as the removal, so finish cannot see an empty queue and a zero
    // count while a job is in hand.
    ++running_;
    return true;
}

void IdentificationPool::run(std::function<void()>& job) {
    std::exception_ptr failure;
    try {
        job();
    } catch (...) {
        failure = std::current_exception();
    }
    // Destroys the job's captures before the count drops, so none of them outlive finish.
    job = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (failure && !failure_) {
            failure_ = failure;
        }
        --running_;
    }
    settled_.notify_all();
}

void IdentificationPool::work() {
    std::function<void()> job;
    while (take(job, true)) {
        run(job);
    }
}

void IdentificationPool::finish() {
    std::function<void()> job;
    while (take(job, false)) {
        run(job);
    }
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [this] { return running_ == 0; });
    if (failure_) {
        // The exchange clears the stored failure, so a later finish does not throw it again.
        std::rethrow_exception(std::exchange(failure_, nullptr));
    }
}

IdentificationPool* IdentificationPool::current() {
    return current_pool;
}

IdentificationPool::Scope::Scope(IdentificationPool& pool) : previous_(current_pool) {
    current_pool = &pool;
}

IdentificationPool::Scope::~Scope() {
    current_pool = previous_;
}

} // namespace lirane
