/*
 * Checks which plugins PluginManager calls for an event and in what order. Recorder subscribes to
 * one event in load and appends its name to a shared JSON array when called, so the array
 * afterwards shows the order of calls.
 */
#include "ModuleFolders/PluginHost/PluginManager.h"

#include <gtest/gtest.h>

using namespace lirane;

namespace {

// Appends its name to the texts' "log" entry.
class Recorder : public PluginBase {
public:
    Recorder(std::string plugin_name, Priority priority) : priority_(priority) {
        name = std::move(plugin_name);
    }
    void load() override { add_event("normalize_text", priority_); }
    // Needs a texts pointer that is not null, with an array or nothing under "log".
    void on_event(PluginEvent& event) override { (*event.texts)["log"].push_back(name); }

private:
    Priority priority_;
};

} // namespace

TEST(PluginManager, BroadcastRunsEnabledPluginsByPriorityThenRegistrationOrder) {
    PluginManager manager;
    manager.load_plugin(std::make_shared<Recorder>("low", Priority::LOW));
    manager.load_plugin(std::make_shared<Recorder>("high", Priority::HIGH));
    manager.load_plugin(std::make_shared<Recorder>("low2", Priority::LOW));
    manager.load_plugin(std::make_shared<Recorder>("off", Priority::HIGHEST));
    // With the highest priority, "off" would come first in the log if disabling had no effect.
    manager.update_plugins_enable({{"off", false}});

    Json config = Json::object();
    Json texts = {{"log", Json::array()}};
    manager.broadcast_event("normalize_text", config, nullptr, &texts);
    EXPECT_EQ(texts["log"], (Json{"high", "low", "low2"}));

    manager.broadcast_event("text_filter", config, nullptr, &texts); // nobody subscribed
    EXPECT_EQ(texts["log"].size(), 3u);
    // Disabling a plugin stops its events but keeps it registered.
    EXPECT_EQ(manager.get_plugins().size(), 4u);
}

TEST(PluginManager, ReceiversAreTheEnabledSubscribersOfAnEvent) {
    PluginManager manager;
    EXPECT_FALSE(manager.has_receivers("normalize_text"));
    manager.load_plugin(std::make_shared<Recorder>("only", Priority::NORMAL));
    // A plugin counts as enabled once loaded, without any call to update_plugins_enable.
    EXPECT_TRUE(manager.has_receivers("normalize_text"));
    EXPECT_FALSE(manager.has_receivers("text_filter"));
    manager.update_plugins_enable({{"only", false}});
    EXPECT_FALSE(manager.has_receivers("normalize_text"));
}
