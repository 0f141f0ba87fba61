#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace lirane {

// Runs the language identification of one read on the other cores while the reading thread
// goes on parsing the next files. Each job identifies its own items and nothing else, and
// an item's result depends on its text alone, so the results are exactly those of
// identifying the items one by one in reading order.
//
// The pool of a read is made current on the reading thread (Scope); identification asks for
// it there and runs at once, on the calling thread, when there is none.
class IdentificationPool {
public:
    // `workers` threads besides the reading thread, which helps once it has handed over
    // everything (finish()).
    explicit IdentificationPool(std::size_t workers = default_workers());
    // Waits for the jobs still running; their failures are dropped (the read has failed).
    ~IdentificationPool();
    IdentificationPool(const IdentificationPool&) = delete;
    IdentificationPool& operator=(const IdentificationPool&) = delete;

    void submit(std::function<void()> job);
    // Runs jobs on the calling thread until none is left, waits for those still running and
    // rethrows the first failure of any job.
    void finish();

    // One worker fewer than the machine has cores, at least one.
    static std::size_t default_workers();

    // The pool of the read running on this thread; null outside a read.
    static IdentificationPool* current();

    // Makes a pool current on this thread for the scope's life.
    class Scope {
    public:
        explicit Scope(IdentificationPool& pool);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        IdentificationPool* previous_;
    };

private:
    // Takes the next job; false when the queue is empty (and, for workers, closed).
    bool take(std::function<void()>& job, bool wait);
    void run(std::function<void()>& job);
    void work();

    std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable settled_;
    std::deque<std::function<void()>> jobs_;
    std::size_t running_ = 0;
    bool closing_ = false;
    std::exception_ptr failure_;
    std::vector<std::jthread> workers_;
};

} // namespace lirane
