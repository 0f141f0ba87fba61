#pragma once

// One simple executor on the test's own event loop, settings in a temporary folder and the
// mock model service on 127.0.0.1; done events and table updates are collected.
#include "Base/EventLoop.h"
#include "ModuleFolders/SimpleExecutor/SimpleExecutor.h"

#include "ConsoleCapture.h"
#include "MemoryCredentialStore.h"
#include "MockAnswer.h"
#include "MockModelServer.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

namespace lirane::test {

struct SimpleExecutorTest : ::testing::Test {
    SimpleExecutorTest() {
        Base::set_config_store(std::make_shared<ConfigStore>(dir / "config.json", secrets));
        EventBus::instance().set_dispatcher(&loop);
        Base::work_status.store(Status::IDLE);
        auto& bus = EventBus::instance();
        for (const auto event : {Event::API_TEST_DONE, Event::GLOSS_TASK_DONE}) {
            subscriptions.push_back(bus.subscribe(
                event, [this](Event, const Json& payload) { done.push_back(payload); }));
        }
        subscriptions.push_back(
            bus.subscribe(Event::TABLE_UPDATE,
                          [this](Event, const Json& payload) { updates.push_back(payload); }));
    }
    ~SimpleExecutorTest() override {
        executor.wait_for_jobs();
        loop.process_pending();
        for (const auto& subscription : subscriptions) {
            EventBus::instance().unsubscribe(subscription);
        }
        EventBus::instance().set_dispatcher(nullptr);
        Base::set_config_store(nullptr);
        Base::work_status.store(Status::IDLE);
    }

    // A platform "mock" on the mock service, chosen for translation and polishing.
    void use_platform(const std::string& model, const std::string& keys = "sk-mock-key-0001",
                      const std::string& tag = "mock", Json extra = Json::object()) {
        Json settings = {
            {"platforms",
             {{tag,
               {{"tag", tag},
                {"name", "Mock"},
                {"api_url", server.url()},
                {"auto_complete", true},
                {"api_key", keys},
                {"api_format", "OpenAI"},
                {"model", model}}}}},
            {"api_settings", {{"translate", tag}, {"polish", tag}}},
            {"auto_set_output_path", false},
            {"user_thread_counts", 2},
            {"request_timeout", 20},
            {"source_language", "japanese"},
            {"target_language", "chinese_simplified"},
        };
        settings.update(extra);
        Base::save_config(settings);
    }

    // The user message of the last request the mock service received.
    std::string last_user_message() {
        std::string user;
        const auto request = server.last_request("openai");
        for (const auto& message : request.body["messages"]) {
            if (message["role"] == "user") {
                user = message["content"].get<std::string>();
            }
        }
        return user;
    }

    Json stored_platform(const std::string& tag = "mock") {
        return Base::load_config()["platforms"][tag];
    }

    // Emits the start event and runs the interface loop until the job has ended and its
    // events have been delivered.
    void run_job(Event event, Json payload) {
        EventBus::instance().emit(event, std::move(payload));
        loop.process_pending();
        executor.wait_for_jobs();
        loop.process_pending();
    }

    TempDir dir;
    std::shared_ptr<MemoryCredentialStore> secrets = std::make_shared<MemoryCredentialStore>();
    ConsoleCapture console;
    MockModelServer server;
    EventLoop loop;
    SimpleExecutor executor;
    std::vector<Subscription> subscriptions;
    std::vector<Json> done;
    std::vector<Json> updates;
};

} // namespace lirane::test
