#include "Base/EventBus.h"

#include "Base/Console.h"

#include <algorithm>
#include <fmt/format.h>

namespace lirane {

EventBus& EventBus::instance() {
    // The process-wide bus logs a failing handler; delivery goes on with the next one.
    static EventBus& bus = []() -> EventBus& {
        static EventBus instance;
        instance.set_failure_reporter([](Event event, const std::exception_ptr& failure) {
            std::string reason = "unknown error";
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& e) {
                reason = e.what();
            } catch (...) {
            }
            Console::instance().log(
                fmt::format("\\[[red]ERROR[/]] A handler of event {} failed: {}",
                            static_cast<int>(event), Console::escape(reason)));
        });
        return instance;
    }();
    return bus;
}

void EventBus::set_dispatcher(Dispatcher* dispatcher) {
    std::size_t to_post = 0;
    {
        std::lock_guard lock(mutex_);
        dispatcher_ = dispatcher;
        // A new dispatcher gets one delivery call per waiting event; calls still sitting in
        // an old dispatcher find an empty queue or deliver the next event, in order either way.
        posted_ = dispatcher ? queue_.size() : 0;
        to_post = posted_;
    }
    for (std::size_t i = 0; i < to_post; ++i) {
        dispatcher->post([this] { deliver_next(); });
    }
}

void EventBus::set_failure_reporter(FailureReporter reporter) {
    std::lock_guard lock(mutex_);
    failure_reporter_ = std::move(reporter);
}

void EventBus::emit(Event event, Json payload) {
    Dispatcher* dispatcher = nullptr;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({event, std::make_shared<const Json>(std::move(payload))});
        if (dispatcher_) {
            dispatcher = dispatcher_;
            ++posted_;
        }
    }
    // Each posted call takes the oldest queued event, so events keep their queue order even
    // when two threads' posts reach the dispatcher the other way round.
    if (dispatcher) {
        dispatcher->post([this] { deliver_next(); });
    }
}

Subscription EventBus::subscribe(Event event, Handler handler) {
    std::lock_guard lock(mutex_);
    const auto id = next_id_++;
    handlers_[event].push_back({id, std::make_shared<const Handler>(std::move(handler)),
                                std::make_shared<std::atomic<bool>>(true)});
    return {event, id};
}

void EventBus::unsubscribe(const Subscription& subscription) {
    std::lock_guard lock(mutex_);
    const auto found = handlers_.find(subscription.event);
    if (found == handlers_.end()) {
        return;
    }
    auto& list = found->second;
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&](const Registration& r) { return r.id == subscription.id; });
    if (it != list.end()) {
        it->active->store(false);
        list.erase(it);
    }
}

void EventBus::deliver_next() {
    Pending pending;
    std::vector<Registration> receivers;
    {
        std::lock_guard lock(mutex_);
        if (posted_ > 0) {
            --posted_;
        }
        if (queue_.empty()) {
            return;
        }
        pending = std::move(queue_.front());
        queue_.pop_front();
        if (const auto found = handlers_.find(pending.event); found != handlers_.end()) {
            receivers = found->second;
        }
    }
    for (const auto& receiver : receivers) {
        if (!receiver.active->load()) {
            continue;
        }
        try {
            (*receiver.handler)(pending.event, *pending.payload);
        } catch (...) {
            report_failure(pending.event, std::current_exception());
        }
    }
}

void EventBus::report_failure(Event event, const std::exception_ptr& failure) {
    FailureReporter reporter;
    {
        std::lock_guard lock(mutex_);
        reporter = failure_reporter_;
    }
    if (reporter) {
        try {
            reporter(event, failure);
        } catch (...) {
            // A reporter that fails must not take the delivery loop down with it.
        }
    }
}

} // namespace lirane
