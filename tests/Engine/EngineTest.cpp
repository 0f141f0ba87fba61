// The engine builds the same components for the window and for each lirane-cli command, and
// tears them down without leaving a thread or an allocation behind (the suite runs under
// AddressSanitizer's leak check).
#include "ModuleFolders/Engine/Engine.h"
#include "Base/EventLoop.h"

#include "ConsoleCapture.h"
#include "MemoryCredentialStore.h"
#include "MockModelServer.h"
#include "TempDir.h"
#include "TestEngine.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace lirane;
using namespace std::chrono_literals;

namespace {

struct EngineTest : ::testing::Test {
    EngineTest() {
        Base::set_config_store(std::make_shared<ConfigStore>(dir / "config.json", secrets));
        EventBus::instance().set_dispatcher(&loop);
        Base::work_status.store(Status::IDLE);
        std::filesystem::create_directories(dir / "in");
        std::ofstream(dir / "in" / "a.txt") << "勇者よ、よくぞ来た！\n魔王を倒せ。\n";
    }
    ~EngineTest() override {
        EventBus::instance().set_dispatcher(nullptr);
        Base::set_config_store(nullptr);
        Base::work_status.store(Status::IDLE);
    }

    test::TempDir dir;
    std::shared_ptr<test::MemoryCredentialStore> secrets =
        std::make_shared<test::MemoryCredentialStore>();
    test::ConsoleCapture console;
    EventLoop loop;
};

} // namespace

TEST_F(EngineTest, BuildsInItsOrderForTheWindowAndTearsDown) {
    std::vector<EngineStep> steps;
    {
        Engine engine({.on_step = [&](EngineStep step) { steps.push_back(step); }});
        EXPECT_FALSE(engine.tasks().task_running());
        EXPECT_FALSE(engine.reader().get_support_project_types().empty());
        EXPECT_EQ(engine.cache().project(), nullptr);
    }
    EXPECT_EQ(steps,
              (std::vector<EngineStep>{EngineStep::PLUGINS, EngineStep::CACHE, EngineStep::FILES,
                                       EngineStep::TASKS, EngineStep::JOBS}));
}

// lirane-cli lays its command line over the stored settings: every step of the engine reads
// them from the source it was given, and a task still running when the engine goes is waited
// for, with its results saved.
TEST_F(EngineTest, ACommandLineEngineTakesItsSettingsSourceAndWaitsForItsTask) {
    test::MockModelServer server;
    Base::save_config({{"platforms",
                        {{"mock",
                          {{"name", "Mock"},
                           {"api_url", server.url()},
                           {"auto_complete", true},
                           {"api_format", "OpenAI"},
                           {"model", "mock-model fault-slow"}}}}},
                       {"api_settings", {{"translate", "mock"}}},
                       {"auto_set_output_path", true},
                       {"user_thread_counts", 1}});
    int reads = 0;
    const auto overlay = [&] {
        ++reads;
        Json settings = Base::config_store()->settings();
        settings["label_input_path"] = (dir / "in").string();
        settings["translation_project"] = "Txt";
        return settings;
    };
    const auto output = dir / "LiraneOutput";
    {
        Engine engine(
            {.settings = overlay, .task_timings = test::FAST_TIMINGS, .save_interval = 50ms});
        engine.session().open_input("Txt", dir / "in");
        EXPECT_EQ(engine.session().paths()->translation_output, output);
        ASSERT_TRUE(engine.session().start_task(TaskType::TRANSLATION, false));
        ASSERT_TRUE(loop.run_until([&] { return server.request_count() >= 1; }, 30s));
    } // the engine goes while the task's request is in flight
    EXPECT_GE(reads, 2) << "opening and starting read the command line's settings";
    EXPECT_TRUE(std::filesystem::exists(output / "cache" / "LiraneCacheData.json"));
}
