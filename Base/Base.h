#pragma once

#include "Base/ConfigStore.h"
#include "Base/Event.h"
#include "Base/EventBus.h"
#include "Base/Json.h"
#include "Base/ToastSink.h"

#include <atomic>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lirane {

// The common base of every component: events, console lines, the debug switch, toasts,
// localisation, settings and the process-wide work status.
class Base {
public:
    Base() = default;
    Base(const Base&) = delete;
    Base& operator=(const Base&) = delete;
    // Unsubscribes every handler this component subscribed, so the bus never calls into a
    // destroyed component.
    virtual ~Base();

    // Events.
    void emit(Event event, Json payload = Json::object()) const;
    Subscription subscribe(Event event, EventBus::Handler handler);
    void unsubscribe(const Subscription& subscription);

    // Console lines: "[TAG] text", only the tag word coloured; markup in the text renders.
    static void print(std::string_view text);
    static void info(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text, const std::exception_ptr& failure = nullptr);
    static void debug(std::string_view text, const std::exception_ptr& failure = nullptr);

    // Debug mode is on when "debug.txt" exists in the working directory; the answer is
    // looked up once and kept until reset_debug().
    static bool is_debug();
    static void reset_debug();

    // Toasts go to the installed sink; headless they become console lines.
    static void set_toast_sink(std::shared_ptr<ToastSink> sink);
    static void info_toast(const std::string& title, const std::string& content);
    static void success_toast(const std::string& title, const std::string& content);
    static void warning_toast(const std::string& title, const std::string& content);
    static void error_toast(const std::string& title, const std::string& content);

    // Localisation.
    static std::string tra(const std::string& text);
    static void load_translations(const std::filesystem::path& folder);

    // Settings, through the process-wide store (Resource/config.json unless replaced).
    static std::shared_ptr<ConfigStore> config_store();
    static void set_config_store(std::shared_ptr<ConfigStore> store);
    static Json load_config();
    static Json save_config(const Json& new_config);
    static Json fill_config(Json stored, const Json& defaults);
    // The stored settings with this component's defaults filled in (not saved).
    Json load_config_from_default() const;
    // The settings this component owns, with their defaults; empty unless it owns some.
    virtual Json default_config() const { return Json::object(); }

    // The shared work status, read and written by any thread without a lock.
    static std::atomic<Status> work_status;

private:
    std::vector<Subscription> subscriptions_;
};

} // namespace lirane
