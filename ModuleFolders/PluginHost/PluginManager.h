#pragma once

#include "Base/Json.h"
#include "ModuleFolders/Cache/CacheProject.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace lirane {

// Priorities of plugin subscriptions; higher runs first.
enum class Priority : int {
    HIGHEST = 700,
    HIGHER = 600,
    HIGH = 500,
    NORMAL = 400,
    LOW = 300,
    LOWER = 200,
    LOWEST = 100,
};

// What a plugin gets at a broadcast: the task's settings and either the project or the
// texts of one chunk ("0", "1", ... to text), which it may change in place.
struct PluginEvent {
    const std::string& name;
    Json& config;
    CacheProject* project = nullptr;
    Json* texts = nullptr;
};

// The base of every plugin. A plugin declares its subscriptions in load().
class PluginBase {
public:
    struct Subscription {
        std::string event;
        int priority;
    };

    virtual ~PluginBase() = default;
    virtual void load() {}
    virtual void on_event(PluginEvent& event) { (void)event; }
    void add_event(const std::string& event, Priority priority) {
        events.push_back({event, static_cast<int>(priority)});
    }

    std::string name = "Unnamed Plugin";
    std::string description = "No description provided.";
    bool visibility = true;
    bool default_enable = true;
    std::vector<Subscription> events;
};

// Hands the task's settings and data to the plugins subscribed to an event, highest priority
// first, skipping the plugins the user switched off.
class PluginManager {
public:
    // Creates nothing itself: the plugin is built by the caller (a loaded library, a test).
    void load_plugin(std::shared_ptr<PluginBase> plugin);
    // Runs on the caller's thread; an error of a plugin ends the broadcast and reaches the
    // caller.
    void broadcast_event(const std::string& event, Json& config, CacheProject* project,
                         Json* texts = nullptr);
    // Whether a broadcast of the event would reach any plugin, so that a caller can spare
    // building what only plugins would see.
    bool has_receivers(const std::string& event) const;
    // Visible plugins by name (a later one of the same name replaces an earlier one).
    std::map<std::string, std::shared_ptr<PluginBase>> get_plugins() const;
    void update_plugins_enable(std::map<std::string, bool> enable);

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<std::shared_ptr<PluginBase>>> registry_;
    std::map<std::string, bool> enable_;
};

} // namespace lirane
