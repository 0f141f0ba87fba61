/*
 * Connects components to the process-wide services for events, console lines, toasts, translations
 * and settings. Log lines get a coloured tag and end in the shared console, while toasts go to the
 * installed sink, whose default turns them back into log lines. The sink and the settings store
 * share one mutex, held only while the pointer is read, created or replaced, and callers work on
 * their own shared pointer afterwards. The debug switch is cached under a separate mutex.
 */
#include "Base/Base.h"

#include "Base/Console.h"
#include "Base/CredentialStore.h"
#include "Base/Localization.h"

#include <filesystem>
#include <fmt/format.h>
#include <mutex>
#include <optional>

namespace lirane {

std::atomic<Status> Base::work_status{Status::IDLE};

namespace {

void log_line(std::string_view tag, std::string_view colour, std::string_view text) {
    // The backslash makes the first bracket literal, so "INFO" in green becomes "\[[green]INFO[/]]
    // text" and shows as "[INFO] text".
    Console::instance().log(fmt::format("\\[[{}]{}[/]] {}", colour, tag, text));
}

// The failure's message on a line of its own, trimmed, as markup-safe text.
void log_failure(const std::exception_ptr& failure) {
    if (!failure) {
        return;
    }
    std::string message;
    try {
        // An exception_ptr gives no direct access to its exception, so it is rethrown here and
        // caught again to read the message.
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "unknown error";
    }
    const auto first = message.find_first_not_of(" \t\r\n");
    const auto last = message.find_last_not_of(" \t\r\n");
    // A message of white space alone becomes empty. For "  a b\n", first is 2 and last is 4, so
    // three characters from index 2 remain.
    message = first == std::string::npos ? std::string() : message.substr(first, last - first + 1);
    Console::instance().log(Console::escape(message));
}

class ConsoleToastSink : public ToastSink {
public:
    void show(ToastKind kind, const std::string& title, const std::string& content) override {
        const auto text = content.empty() ? title : title + ": " + content;
        switch (kind) {
        case ToastKind::Warning:
            Base::warning(text);
            break;
        case ToastKind::Error:
            Base::error(text);
            break;
        // Info and Success both end here, as plain info lines.
        default:
            Base::info(text);
        }
    }
};

std::mutex& services_mutex() {
    static std::mutex mutex;
    return mutex;
}
std::shared_ptr<ToastSink>& toast_sink() {
    static std::shared_ptr<ToastSink> sink = std::make_shared<ConsoleToastSink>();
    return sink;
}
std::shared_ptr<ConfigStore>& current_config_store() {
    static std::shared_ptr<ConfigStore> store;
    return store;
}

std::mutex debug_mutex;
std::optional<bool> debug_cached;

void show_toast(ToastKind kind, const std::string& title, const std::string& content) {
    std::shared_ptr<ToastSink> sink;
    {
        // The lock covers only the copy of the pointer. The sink then runs unlocked, so it may
        // call back into these functions without a deadlock, and the copy keeps it alive if
        // another thread replaces it meanwhile.
        std::lock_guard lock(services_mutex());
        sink = toast_sink();
    }
    sink->show(kind, title, content);
}

} // namespace

Base::~Base() {
    for (const auto& subscription : subscriptions_) {
        EventBus::instance().unsubscribe(subscription);
    }
}

void Base::emit(Event event, Json payload) const {
    EventBus::instance().emit(event, std::move(payload));
}

Subscription Base::subscribe(Event event, EventBus::Handler handler) {
    auto subscription = EventBus::instance().subscribe(event, std::move(handler));
    subscriptions_.push_back(subscription);
    return subscription;
}

void Base::unsubscribe(const Subscription& subscription) {
    EventBus::instance().unsubscribe(subscription);
    // Forgetting the subscription here keeps the destructor from unsubscribing it a second time.
    std::erase(subscriptions_, subscription);
}

void Base::print(std::string_view text) {
    Console::instance().print_plain(text);
}
void Base::info(std::string_view text) {
    log_line("INFO", "green", text);
}
void Base::warning(std::string_view text) {
    log_line("WARNING", "red", text);
}

void Base::error(std::string_view text, const std::exception_ptr& failure) {
    log_line("ERROR", "red", text);
    log_failure(failure);
}

void Base::debug(std::string_view text, const std::exception_ptr& failure) {
    // Without debug mode neither the text nor the failure is written, though the caller has
    // already built the text.
    if (!is_debug()) {
        return;
    }
    log_line("DEBUG", "yellow", text);
    log_failure(failure);
}

bool Base::is_debug() {
    std::lock_guard lock(debug_mutex);
    if (!debug_cached) {
        std::error_code ec;
        // The error code overload makes a failed lookup count as "no file" instead of throwing.
        // The path is relative, so the working directory must be set before the first call; a
        // later change has no effect on the cached answer.
        debug_cached = std::filesystem::exists("debug.txt", ec);
    }
    return *debug_cached;
}

void Base::reset_debug() {
    std::lock_guard lock(debug_mutex);
    debug_cached.reset();
}

void Base::set_toast_sink(std::shared_ptr<ToastSink> sink) {
    std::lock_guard lock(services_mutex());
    // A null sink brings back the console sink, so show_toast() always has one to call.
    toast_sink() = sink ? std::move(sink) : std::make_shared<ConsoleToastSink>();
}

void Base::info_toast(const std::string& title, const std::string& content) {
    show_toast(ToastKind::Info, title, content);
}
void Base::success_toast(const std::string& title, const std::string& content) {
    show_toast(ToastKind::Success, title, content);
}
void Base::warning_toast(const std::string& title, const std::string& content) {
    show_toast(ToastKind::Warning, title, content);
}
void Base::error_toast(const std::string& title, const std::string& content) {
    show_toast(ToastKind::Error, title, content);
}

std::string Base::tra(const std::string& text) {
    return Localization::instance().tra(text);
}

void Base::load_translations(const std::filesystem::path& folder) {
    Localization::instance().load_translations(folder);
}

std::shared_ptr<ConfigStore> Base::config_store() {
    std::lock_guard lock(services_mutex());
    auto& store = current_config_store();
    if (!store) {
        // Created on first use and under the lock, so threads that arrive together get the same
        // store. After set_config_store(nullptr) the next call builds the default one again.
        store = std::make_shared<ConfigStore>(ConfigStore::DEFAULT_PATH,
                                              make_system_credential_store());
    }
    return store;
}

void Base::set_config_store(std::shared_ptr<ConfigStore> store) {
    std::lock_guard lock(services_mutex());
    current_config_store() = std::move(store);
}

Json Base::load_config() {
    return config_store()->load_config();
}
Json Base::save_config(const Json& new_config) {
    return config_store()->save_config(new_config);
}
Json Base::fill_config(Json stored, const Json& defaults) {
    return ConfigStore::fill_config(std::move(stored), defaults);
}

Json Base::load_config_from_default() const {
    // default_config() is virtual, so the defaults filled in are those of the derived component.
    return fill_config(load_config(), default_config());
}

} // namespace lirane
