/*
 * Keeps plugins in lists by event name and calls them when that event is broadcast. Loading a
 * plugin fills the lists, and a separate map of names decides at each broadcast who is switched
 * on; a name without an entry counts as on. One mutex guards both maps, but plugin code runs
 * outside it.
 */
#include "ModuleFolders/PluginHost/PluginManager.h"

#include <algorithm>

namespace lirane {

void PluginManager::load_plugin(std::shared_ptr<PluginBase> plugin) {
    // Must come before the loop, since load() is where a plugin fills `events`.
    plugin->load();
    std::lock_guard lock(mutex_);
    for (const auto& subscription : plugin->events) {
        registry_[subscription.event].push_back(plugin);
    }
}

void PluginManager::broadcast_event(const std::string& event, Json& config, CacheProject* project,
                                    Json* texts) {
    // Receivers are copied under the lock and called after its release: the mutex is not
    // recursive, so a plugin calling back into the manager would otherwise deadlock.
    std::vector<std::shared_ptr<PluginBase>> receivers;
    {
        std::lock_guard lock(mutex_);
        const auto found = registry_.find(event);
        if (found == registry_.end()) {
            return;
        }
        for (const auto& plugin : found->second) {
            const auto enabled = enable_.find(plugin->name);
            if (enabled == enable_.end() || enabled->second) {
                receivers.push_back(plugin);
            }
        }
    }
    auto priority_of = [&](const PluginBase& plugin) {
        for (const auto& subscription : plugin.events) {
            if (subscription.event == event) {
                return subscription.priority;
            }
        }
        return 0;
    };
    // The stable sort keeps plugins of equal priority in load order.
    std::stable_sort(receivers.begin(), receivers.end(), [&](const auto& a, const auto& b) {
        return priority_of(*a) > priority_of(*b);
    });
    PluginEvent data{event, config, project, texts};
    // Receivers share one `data`, so a later plugin sees what an earlier one changed.
    for (const auto& plugin : receivers) {
        plugin->on_event(data);
    }
}

bool PluginManager::has_receivers(const std::string& event) const {
    std::lock_guard lock(mutex_);
    const auto found = registry_.find(event);
    if (found == registry_.end()) {
        return false;
    }
    // The same test as in broadcast_event; the two must stay in step.
    return std::any_of(found->second.begin(), found->second.end(), [&](const auto& plugin) {
        const auto enabled = enable_.find(plugin->name);
        return enabled == enable_.end() || enabled->second;
    });
}

std::map<std::string, std::shared_ptr<PluginBase>> PluginManager::get_plugins() const {
    std::lock_guard lock(mutex_);
    std::map<std::string, std::shared_ptr<PluginBase>> plugins;
    for (const auto& [event, list] : registry_) {
        for (const auto& plugin : list) {
            if (plugin->visibility) {
                // A plugin subscribed to several events is met several times, and keying by name
                // lists it once.
                plugins[plugin->name] = plugin;
            }
        }
    }
    return plugins;
}

void PluginManager::update_plugins_enable(std::map<std::string, bool> enable) {
    std::lock_guard lock(mutex_);
    // Replaces the whole map, so a name left out of `enable` is on again.
    enable_ = std::move(enable);
}

} // namespace lirane
