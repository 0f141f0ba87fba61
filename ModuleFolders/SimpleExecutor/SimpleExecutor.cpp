/*
 * Turns start events into background jobs: a handler copies its payload, hands a closure to
 * start_job and returns while the work runs on its own thread, which emits the results as events.
 * The job list is shared by start_job, wait_for_jobs and the destructor under jobs_mutex_.
 */
#include "ModuleFolders/SimpleExecutor/SimpleExecutor.h"

#include "Base/Console.h"
#include "ModuleFolders/SimpleExecutor/ApiTest.h"
#include "ModuleFolders/SimpleExecutor/GlossaryTranslator.h"
#include "ModuleFolders/SimpleExecutor/TableJob.h"

namespace lirane {

SimpleExecutor::SimpleExecutor(SettingsSource settings) : settings_(std::move(settings)) {
    subscribe(Event::API_TEST_START, [this](Event, const Json& platform) {
        start_job([this, platform](std::stop_token stop) {
            emit(Event::API_TEST_DONE, ApiTest::run(platform, stop));
        });
    });
    subscribe(Event::GLOSS_TASK_START, [this](Event, const Json& payload) {
        // settings_() is called here, in the handler, so the job keeps the settings as read at the
        // event.
        start_job([this, payload, settings = settings_()](std::stop_token stop) {
            emit(Event::GLOSS_TASK_DONE, GlossaryTranslator::run(settings, payload, stop));
        });
    });
    for (const auto& [event, mode] :
         {std::pair{Event::TABLE_TRANSLATE_START, TaskType::TRANSLATION},
          std::pair{Event::TABLE_POLISH_START, TaskType::POLISH}}) {
        subscribe(event, [this, mode](Event, const Json& payload) {
            start_job([this, mode, payload, settings = settings_()](std::stop_token stop) {
                TableJob(mode, settings, [this](Json update) {
                    emit(Event::TABLE_UPDATE, std::move(update));
                }).run(payload, stop);
            });
        });
    }
}

SimpleExecutor::~SimpleExecutor() {
    std::lock_guard lock(jobs_mutex_);
    // Every job is asked before the first join, so they wind down side by side.
    for (auto& job : jobs_) {
        job.thread.request_stop();
    }
    for (auto& job : jobs_) {
        if (job.thread.joinable()) {
            job.thread.join();
        }
    }
}

void SimpleExecutor::start_job(std::function<void(std::stop_token)> work) {
    std::lock_guard lock(jobs_mutex_);
    // Threads of jobs that have ended are joined here, so the list holds running jobs only.
    std::erase_if(jobs_, [](Job& job) {
        if (!job.finished->load()) {
            return false;
        }
        // The flag is the last thing a job sets, so this join waits only for the thread to return.
        job.thread.join();
        return true;
    });
    auto finished = std::make_shared<std::atomic<bool>>(false);
    jobs_.push_back({std::jthread([work = std::move(work), finished](std::stop_token stop) {
                         // An exception leaving the thread function would end the process through
                         // std::terminate.
                         try {
                             work(stop);
                         } catch (const std::exception& e) {
                             error("一次性任务出错 ... " + Console::escape(e.what()));
                         }
                         finished->store(true);
                     }),
                     finished});
}

void SimpleExecutor::wait_for_jobs() {
    std::list<Job> jobs;
    {
        std::lock_guard lock(jobs_mutex_);
        // Taking the list over under the lock and joining without it lets start_job add jobs
        // meanwhile; those are not waited for.
        jobs.splice(jobs.end(), jobs_);
    }
    for (auto& job : jobs) {
        if (job.thread.joinable()) {
            job.thread.join();
        }
    }
}

} // namespace lirane
