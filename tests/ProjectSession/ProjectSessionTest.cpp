// The project session: which project a step works on and where its files go. Tasks here run
// with a round limit of 0, so they write their files and cache without sending anything.
#include "ModuleFolders/ProjectSession/ProjectSession.h"
#include "Base/EventLoop.h"
#include "Base/TextFile.h"

#include "ConsoleCapture.h"
#include "MemoryCredentialStore.h"
#include "TempDir.h"
#include "TestEngine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

using namespace lirane;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

struct ProjectSessionTest : ::testing::Test {
    ProjectSessionTest() {
        Base::set_config_store(std::make_shared<ConfigStore>(dir / "config.json", secrets));
        EventBus::instance().set_dispatcher(&loop);
        Base::work_status.store(Status::IDLE);
        Base::save_config(
            {{"platforms", {{"mock", {{"name", "Mock"}, {"api_url", "http://127.0.0.1:9"}}}}},
             {"api_settings", {{"translate", "mock"}, {"polish", "mock"}}},
             {"round_limit", 0},
             {"user_thread_counts", 1},
             {"output_filename_suffix", "_zh"}});
        for (const char* project : {"P1", "P2"}) {
            fs::create_directories(dir / project / "in");
            std::ofstream(dir / project / "in" / (std::string(project) + ".txt"))
                << "勇者よ、よくぞ来た！\n";
        }
        done = EventBus::instance().subscribe(Event::TASK_STOP_DONE,
                                              [this](Event, const Json&) { ++stops; });
    }
    ~ProjectSessionTest() override {
        engine.reset(); // waits for a running task
        EventBus::instance().unsubscribe(done);
        EventBus::instance().set_dispatcher(nullptr);
        Base::set_config_store(nullptr);
    }

    // Runs a task of the open project to its end and saves its cache, as lirane-cli does.
    void run(TaskType mode, bool continuing = false) {
        const int before = stops;
        ASSERT_TRUE(parts.session().start_task(mode, continuing));
        ASSERT_TRUE(loop.run_until([&] { return stops > before; }, 30s));
        parts.tasks().wait_for_task();
        parts.session().save_cache_if_changed();
    }
    std::string cache_of(const char* project) {
        return read_text_file(dir / project / "LiraneOutput" / "cache" / "LiraneCacheData.json");
    }

    test::TempDir dir;
    std::shared_ptr<test::MemoryCredentialStore> secrets =
        std::make_shared<test::MemoryCredentialStore>();
    test::ConsoleCapture console;
    EventLoop loop;
    std::optional<Engine> engine{std::in_place, test::fast_engine()};
    Engine& parts = *engine;
    Subscription done;
    int stops = 0;
};

} // namespace

TEST_F(ProjectSessionTest, EveryStepWorksOnTheFoldersOfTheProjectItOpened) {
    // A trailing separator names the folder itself: the output goes beside it.
    parts.session().open_input("Txt", (dir / "P1" / "in").string() + "/");
    EXPECT_EQ(parts.session().paths()->translation_output, dir / "P1" / "LiraneOutput");
    run(TaskType::TRANSLATION);
    EXPECT_TRUE(fs::exists(dir / "P1" / "LiraneOutput" / "P1_zh.txt")) << "the configured suffix";
    EXPECT_FALSE(fs::exists(dir / "P1" / "in" / "LiraneOutput"));

    parts.session().open_input("Txt", dir / "P2" / "in");
    run(TaskType::TRANSLATION);
    const auto p2_cache = cache_of("P2");

    // Continuing P1 after P2 saves and reloads P1 in P1's folder only.
    parts.session().open_saved(dir / "P1" / "in");
    run(TaskType::TRANSLATION, true);
    EXPECT_EQ(cache_of("P2"), p2_cache);
    EXPECT_NE(cache_of("P1").find("P1.txt"), std::string::npos);
    EXPECT_EQ(cache_of("P1").find("P2.txt"), std::string::npos);

    // Polishing P1 writes P1's files into P1's polishing folder.
    run(TaskType::POLISH);
    EXPECT_TRUE(fs::exists(dir / "P1" / "PolishingOutput" / "P1_zh.txt"));
    EXPECT_FALSE(fs::exists(dir / "P2" / "PolishingOutput"));
    EXPECT_EQ(cache_of("P2"), p2_cache);

    // Settings changed meanwhile do not move the open project's folders.
    Base::save_config({{"label_input_path", (dir / "P2" / "in").string()}});
    parts.session().export_to(dir / "export");
    EXPECT_TRUE(fs::exists(dir / "export" / "P1_zh.txt"));
    EXPECT_EQ(parts.session().continue_folder(), dir / "P1" / "LiraneOutput");
}

TEST_F(ProjectSessionTest, AFolderNamedByTheUserIsAnOutputFolderOrAnInput) {
    parts.session().open_input("Txt", dir / "P1" / "in");
    run(TaskType::TRANSLATION);

    for (const auto& folder : {dir / "P1" / "LiraneOutput", dir / "P1" / "in"}) {
        Engine other{test::fast_engine()};
        const auto project = other.session().open_folder(folder);
        ASSERT_NE(project, nullptr) << folder;
        EXPECT_EQ(other.session().paths()->translation_output, dir / "P1" / "LiraneOutput");
        EXPECT_EQ(other.session().paths()->polishing_output, dir / "P1" / "PolishingOutput");
        EXPECT_EQ(other.cache().project(), project);
    }

    // A folder with no project anywhere near: a clear message, and the open project stays.
    const auto open = parts.cache().project();
    try {
        parts.session().open_folder(dir / "P2" / "in");
        FAIL() << "no error";
    } catch (const ProjectOpenError& e) {
        EXPECT_NE(std::string(e.what()).find("No project cache in"), std::string::npos) << e.what();
    }
    EXPECT_EQ(parts.cache().project(), open);
    EXPECT_THROW(parts.session().open_input("Txt", dir / "nothing-here"), std::exception);
    EXPECT_EQ(parts.cache().project(), open);
}

TEST_F(ProjectSessionTest, ATaskWithoutAnOpenProjectEndsAtOnceWithAClearLine) {
    const int before = stops;
    EXPECT_FALSE(parts.session().start_task(TaskType::TRANSLATION, false));
    EXPECT_NE(console.text().find("No project is open"), std::string::npos);
    ASSERT_TRUE(loop.run_until([&] { return stops > before; }, 5s)) << "the front end is told";
    EXPECT_THROW(parts.session().export_to(dir / "export"), std::runtime_error);
}

TEST_F(ProjectSessionTest, TheOrderOfTaskStartHandlersDoesNotChangeTheResult) {
    // A continued task started through the bus, as the window starts it, once with another
    // handler of the event subscribed before the session and once after it.
    parts.session().open_input("Txt", dir / "P1" / "in");
    run(TaskType::TRANSLATION);
    engine.reset();
    std::vector<std::string> caches;
    for (const bool handler_first : {true, false}) {
        std::optional<Subscription> other;
        const auto subscribe_other = [&] {
            other = EventBus::instance().subscribe(Event::TASK_START, [&](Event, const Json&) {
                Base::save_config({{"label_output_path", (dir / "elsewhere").string()}});
            });
        };
        if (handler_first) {
            subscribe_other();
        }
        auto later = std::make_unique<Engine>(test::fast_engine());
        if (!handler_first) {
            subscribe_other();
        }
        later->session().open_saved(dir / "P1" / "in");
        const int before = stops;
        EventBus::instance().emit(Event::TASK_START,
                                  {{"continue_status", true}, {"current_mode", 1000}});
        ASSERT_TRUE(loop.run_until([&] { return stops > before; }, 30s));
        later->tasks().wait_for_task();
        EventBus::instance().unsubscribe(*other);
        Json cache = parse_json(cache_of("P1"), "cache");
        cache.erase("stats_data");
        caches.push_back(cache.dump());
        EXPECT_FALSE(fs::exists(dir / "elsewhere")) << handler_first;
    }
    EXPECT_EQ(caches[0], caches[1]);
}
