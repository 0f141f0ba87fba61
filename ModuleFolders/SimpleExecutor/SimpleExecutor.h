#pragma once

#include "Base/Base.h"
#include "Base/SettingsSource.h"

#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

namespace lirane {

// Runs the short jobs pages start outside the big tasks, each on a thread of its own, and
// reports back by events:
//
//   API_TEST_START        -> every key of the platform tested      -> API_TEST_DONE
//   GLOSS_TASK_START      -> empty glossary translations filled    -> GLOSS_TASK_DONE
//   TABLE_TRANSLATE_START -> picked rows translated, 20 per batch  -> TABLE_UPDATE per batch
//   TABLE_POLISH_START    -> picked rows polished, 20 per batch    -> TABLE_UPDATE per batch
//
// Jobs send plain requests (no limiter, no text processor) and keep nothing between runs.
// The row jobs put the work status back to IDLE when they end; the pages that start the API
// test and the glossary translation do that themselves on the done events.
class SimpleExecutor : public Base {
public:
    // Each job takes one snapshot of `settings` when it starts.
    explicit SimpleExecutor(SettingsSource settings = stored_settings());
    // Asks running jobs to stop at their next step and waits for them, so no job outlives
    // the executor.
    ~SimpleExecutor() override;

    // Blocks until every job started so far has ended.
    void wait_for_jobs();

private:
    struct Job {
        std::jthread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };

    void start_job(std::function<void(std::stop_token)> work);

    SettingsSource settings_;
    std::mutex jobs_mutex_;
    std::list<Job> jobs_;
};

} // namespace lirane
