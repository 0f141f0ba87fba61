#pragma once

#include "Base/Dispatcher.h"
#include "Base/Event.h"
#include "Base/Json.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace lirane {

// What subscribe hands back; unsubscribe takes it (handlers themselves cannot be compared).
struct Subscription {
    Event event{};
    std::uint64_t id = 0;
    bool operator==(const Subscription&) const = default;
};

// Process-wide bus of numbered events with a JSON payload. emit may be called from any
// thread; it only queues. Delivery happens through the dispatcher, so every handler runs on
// the interface thread, events in the order they were queued, the handlers of one event in
// subscription order.
class EventBus {
public:
    using Handler = std::function<void(Event, const Json&)>;
    // Told about a handler that threw; the bus goes on with the remaining handlers.
    using FailureReporter = std::function<void(Event, const std::exception_ptr&)>;

    EventBus() = default;
    EventBus(const EventBus&) = delete;
    EventBus& operator=(const EventBus&) = delete;

    static EventBus& instance();

    // Events emitted before a dispatcher is set wait and are handed over when it is set.
    void set_dispatcher(Dispatcher* dispatcher);
    void set_failure_reporter(FailureReporter reporter);

    void emit(Event event, Json payload = Json::object());
    Subscription subscribe(Event event, Handler handler);
    // No effect when the subscription is not (or no longer) registered.
    void unsubscribe(const Subscription& subscription);

private:
    struct Registration {
        std::uint64_t id;
        std::shared_ptr<const Handler> handler;
        // Cleared by unsubscribe, so a handler removed during a delivery (say, by a page
        // that is being destroyed) is not called afterwards.
        std::shared_ptr<std::atomic<bool>> active;
    };
    struct Pending {
        Event event;
        std::shared_ptr<const Json> payload;
    };

    void deliver_next();
    void report_failure(Event event, const std::exception_ptr& failure);

    std::mutex mutex_;
    Dispatcher* dispatcher_ = nullptr;
    FailureReporter failure_reporter_;
    std::deque<Pending> queue_;
    std::size_t posted_ = 0; // delivery calls posted to the dispatcher and not yet run
    std::map<Event, std::vector<Registration>> handlers_;
    std::uint64_t next_id_ = 1;
};

} // namespace lirane
