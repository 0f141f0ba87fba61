// Whole tasks over a small project against the mock model server on 127.0.0.1.
#include "ModuleFolders/TaskExecutor/TaskExecutor.h"
#include "Base/EventLoop.h"
#include "Base/TextFile.h"
#include "ModuleFolders/FileReader/FileReader.h"
#include "ModuleFolders/Formats/BuiltinFormats.h"

#include "ConsoleCapture.h"
#include "MemoryCredentialStore.h"
#include "MockModelServer.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <pthread.h>
#include <set>

using namespace lirane;
using namespace std::chrono_literals;

namespace {

constexpr TaskTimings FAST{0ms, 100ms, 10ms, 10ms};

// Marks every chunk text and notes the names of the threads it was called on.
class MarkingPlugin : public PluginBase {
public:
    static constexpr const char* MARK = "標準化済み";

    MarkingPlugin() { name = "marker"; }
    void load() override { add_event("normalize_text", Priority::NORMAL); }
    void on_event(PluginEvent& event) override {
        char thread[16] = {};
        pthread_getname_np(pthread_self(), thread, sizeof thread);
        std::lock_guard lock(mutex);
        threads.insert(thread);
        for (auto& [key, text] : event.texts->items()) {
            text = MARK + text.get<std::string>();
        }
    }

    std::mutex mutex;
    std::set<std::string> threads;
};

struct TaskExecutorTest : ::testing::Test {
    TaskExecutorTest() {
        Base::set_config_store(std::make_shared<ConfigStore>(dir / "config.json", secrets));
        EventBus::instance().set_dispatcher(&loop);
        Base::work_status.store(Status::IDLE);
        std::filesystem::create_directories(dir / "input" / "book");
        write(
            dir / "input" / "a.txt",
            "勇者よ、よくぞ来た！\nこの先は危険だ。\n\n宝箱を開けた。\nポーションを手に入れた。\n");
        write(dir / "input" / "book" / "b.md",
              "# 第一章\n\nそれは長い一日だった。\n\n雨が降っていた。\n");
        subscription = EventBus::instance().subscribe(Event::TASK_STOP_DONE,
                                                      [this](Event, const Json&) { ++stop_done; });
    }
    ~TaskExecutorTest() override {
        executor.wait_for_task();
        EventBus::instance().unsubscribe(subscription);
        EventBus::instance().set_dispatcher(nullptr);
        Base::set_config_store(nullptr);
    }

    static void write(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path) << text;
    }

    // Stores settings for the mock platform, reads the fixture folder and makes it current.
    void load_project(const std::string& model, const std::string& keys = "key-1",
                      Json extra = Json::object()) {
        Json settings = {
            {"platforms",
             {{"mock",
               {{"name", "Mock"},
                {"api_url", server.url() + "/v1"},
                {"api_key", keys},
                {"api_format", "OpenAI"},
                {"model", model},
                {"rpm_limit", 100000},
                {"tpm_limit", 100000000}}}}},
            {"api_settings", {{"translate", "mock"}, {"polish", "mock"}}},
            {"label_input_path", (dir / "input").string()},
            {"auto_set_output_path", false},
            {"label_output_path", (dir / "output").string()},
            {"polishing_output_path", (dir / "polished").string()},
            {"tokens_limit_switch", false},
            {"lines_limit", 4},
            {"user_thread_counts", 3},
            {"request_timeout", 20},
            {"source_language", "japanese"},
        };
        settings.update(extra);
        Base::save_config(settings);
        FileReader reader{builtin_readers()};
        auto project = reader.read_files("Txt", dir / "input", "");
        auto markdown = reader.read_files("Md", dir / "input", "");
        for (const auto& file : markdown->files()) {
            project->add_file(file);
        }
        cache_manager.load_from_project(project);
    }

    // Starts a task with a snapshot of the stored settings, on the fixture's folders.
    void start(TaskType mode, bool continuing = false) {
        const ProjectPaths paths{dir / "input", dir / "output", dir / "polished"};
        ASSERT_TRUE(executor.start_task(Base::load_config(), paths, mode, continuing));
    }

    // Starts a task and runs the interface loop until it has ended.
    void run(TaskType mode, bool continuing = false) {
        const int before = stop_done;
        Base::work_status.store(Status::IDLE);
        start(mode, continuing);
        ASSERT_TRUE(
            loop.run_until([&] { return stop_done > before && !executor.task_running(); }, 60s));
        executor.wait_for_task();
    }

    std::size_t count(TranslationStatus status) {
        return cache_manager.project()->count_items(status);
    }

    test::TempDir dir;
    std::shared_ptr<test::MemoryCredentialStore> secrets =
        std::make_shared<test::MemoryCredentialStore>();
    test::ConsoleCapture console;
    test::MockModelServer server;
    EventLoop loop;
    PluginManager plugins;
    CacheManager cache_manager{50ms};
    FileOutputer outputer{builtin_writers()};
    TaskExecutor executor{plugins, cache_manager, outputer, FAST};
    Subscription subscription;
    int stop_done = 0;
};

} // namespace

TEST_F(TaskExecutorTest, TranslatesTheWholeProjectAndWritesOutputAndCache) {
    load_project("mock-model");
    run(TaskType::TRANSLATION);
    EXPECT_EQ(executor.last_outcome(), TaskOutcome::Completed);
    EXPECT_EQ(count(TranslationStatus::UNTRANSLATED), 0u);
    EXPECT_EQ(count(TranslationStatus::TRANSLATED), cache_manager.project()->count_items());

    const auto translated = read_text_file(dir / "output" / "a_translated.txt");
    EXPECT_NE(translated.find("[tr]"), std::string::npos) << translated;
    EXPECT_EQ(translated.find("勇者"), std::string::npos) << "every line was replaced";
    EXPECT_TRUE(std::filesystem::exists(dir / "output" / "book" / "b_translated.md"));
    const auto stats =
        Json::parse(read_text_file(dir / "output" / "cache" / "ProjectStatistics.json"));
    EXPECT_EQ(stats["line"], stats["total_line"]);
    const auto cached =
        CacheManager::read_from_file(dir / "output" / "cache" / "LiraneCacheData.json");
    EXPECT_EQ(cached->count_items(TranslationStatus::TRANSLATED),
              cache_manager.project()->count_items());
}

TEST_F(TaskExecutorTest, PluginsNormaliseChunkTextsOnTheTaskThreadBeforeTheRequestIsBuilt) {
    // Requests are built on the pool workers, plugins keep running on the task thread.
    const auto plugin = std::make_shared<MarkingPlugin>();
    plugins.load_plugin(plugin);
    load_project("mock-model");
    run(TaskType::TRANSLATION);
    EXPECT_EQ(executor.last_outcome(), TaskOutcome::Completed);
    const auto request = server.last_request("openai");
    std::string chunk_message;
    for (const auto& message : request.body["messages"]) {
        if (message["role"] == "user") {
            chunk_message = message["content"].get<std::string>();
        }
    }
    EXPECT_NE(chunk_message.find(MarkingPlugin::MARK), std::string::npos) << chunk_message;
    ASSERT_FALSE(plugin->threads.empty());
    for (const auto& thread : plugin->threads) {
        EXPECT_FALSE(thread.starts_with("translator")) << thread;
    }
}

TEST_F(TaskExecutorTest, ChunksThatFailWhenLargeAreRetriedInHalvedChunks) {
    load_project("mock-model fault-drop-line-above-1");
    run(TaskType::TRANSLATION);
    EXPECT_EQ(executor.last_outcome(), TaskOutcome::Completed);
    EXPECT_EQ(count(TranslationStatus::UNTRANSLATED), 0u);
    EXPECT_GT(cache_manager.project()->stats_data()->error_requests, 0);
}

TEST_F(TaskExecutorTest, FailingServiceAnswersNeverLoseResultsOrEndTheTaskEarly) {
    // Every other request fails in one of many ways; the task still finishes.
    load_project(
        "mock-model",
        "key-a,fault-429,key-b,fault-500,key-c,fault-malformed,key-d,fault-reset,key-e,fault-empty",
        {{"lines_limit", 1}, {"round_limit", 30}});
    run(TaskType::TRANSLATION);
    EXPECT_EQ(executor.last_outcome(), TaskOutcome::Completed);
    EXPECT_EQ(count(TranslationStatus::UNTRANSLATED), 0u);
    EXPECT_GT(cache_manager.project()->stats_data()->error_requests, 0);
}

TEST_F(TaskExecutorTest, RoundLimitZeroSendsNothingAndStillWritesTheFiles) {
    load_project("mock-model", "key-1", {{"round_limit", 0}});
    run(TaskType::TRANSLATION);
    EXPECT_EQ(executor.last_outcome(), TaskOutcome::RoundLimitReached);
    EXPECT_EQ(server.request_count(), 0u);
    EXPECT_TRUE(std::filesystem::exists(dir / "output" / "a_translated.txt"));
    EXPECT_NE(console.text().find("已达到最大翻译轮次，仍有部分文本未翻译，请检查结果 ..."),
              std::string::npos);
}

// A proxy switched on without an address sends requests directly; the task says so once.
TEST_F(TaskExecutorTest, AProxySwitchedOnWithoutAnAddressIsReportedOnceAtTaskStart) {
    const std::string note = "网络代理已启用，但代理地址为空：本次任务不使用代理";
    struct Case {
        bool enabled;
        const char* url;
        std::size_t notes;
    };
    const Case cases[] = {
        {true, "", 1}, {true, " \t", 1}, {true, "http://127.0.0.1:3128", 0}, {false, "", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.url) + (c.enabled ? " on" : " off"));
        load_project("mock-model", "key-1",
                     {{"proxy_enable", c.enabled}, {"proxy_url", c.url}, {"round_limit", 0}});
        console.clear();
        run(TaskType::TRANSLATION);
        const std::string log = console.text();
        std::size_t found = 0;
        for (auto at = log.find(note); at != std::string::npos; at = log.find(note, at + 1))
            ++found;
        EXPECT_EQ(found, c.notes) << log;
    }
}

TEST_F(TaskExecutorTest, StoppedTaskWritesNothingAndContinuesWithoutResendingDoneLines) {
    // Slow answers give the stop time to arrive while the first round runs.
    load_project("mock-model fault-slow", "key-1", {{"lines_limit", 1}, {"user_thread_counts", 1}});
    const int before = stop_done;
    start(TaskType::TRANSLATION);
    ASSERT_TRUE(loop.run_until([&] { return server.request_count() >= 1; }, 30s));
    EventBus::instance().emit(Event::TASK_STOP);
    ASSERT_TRUE(
        loop.run_until([&] { return stop_done > before && !executor.task_running(); }, 60s));
    executor.wait_for_task();
    EXPECT_EQ(executor.last_outcome(), TaskOutcome::Stopped);
    EXPECT_FALSE(std::filesystem::exists(dir / "output" / "a_translated.txt"));
    EXPECT_NE(console.text().find("翻译任务已停止 ..."), std::string::npos);
    const auto done = count(TranslationStatus::TRANSLATED);
    EXPECT_GE(done, 1u);

    // Continue with a quick model: only the lines still to do are sent.
    cache_manager.set_save_target(dir / "output");
    cache_manager.save_to_file();
    auto settings = Base::load_config();
    settings["platforms"]["mock"]["model"] = "mock-model";
    Base::save_config(settings);
    const auto requests_before = server.request_count();
    run(TaskType::TRANSLATION, true);
    EXPECT_EQ(executor.last_outcome(), TaskOutcome::Completed);
    EXPECT_EQ(count(TranslationStatus::UNTRANSLATED), 0u);
    EXPECT_EQ(server.request_count() - requests_before,
              cache_manager.project()->count_items() - done);
}

TEST_F(TaskExecutorTest, PolishingInBothModesWritesThePolishingFolder) {
    load_project("mock-model");
    run(TaskType::TRANSLATION);
    for (const char* mode : {"translated_text_polish", "source_text_polish"}) {
        auto settings = Base::load_config();
        settings["polishing_mode_selection"] = mode;
        Base::save_config(settings);
        std::filesystem::remove_all(dir / "polished");
        if (std::string(mode) == "source_text_polish") {
            load_project("mock-model", "key-1", {{"polishing_mode_selection", mode}});
        }
        run(TaskType::POLISH);
        EXPECT_EQ(executor.last_outcome(), TaskOutcome::Completed) << mode;
        EXPECT_EQ(count(TranslationStatus::POLISHED), cache_manager.project()->count_items())
            << mode;
        EXPECT_TRUE(std::filesystem::exists(dir / "polished" / "a_translated.txt")) << mode;
    }
}

TEST_F(TaskExecutorTest, SakuraModelsGetArrowPlaceholders) {
    load_project(
        "mock-model", "key-1",
        {{"round_limit", 1},
         {"auto_process_text_code_segment", true},
         {"exclusion_list_data", Json::array({{{"markers", "@@"}, {"info", ""}, {"regex", ""}}})}});
    write(dir / "input" / "a.txt", "勇者よ@@よくぞ来た@@！\n");
    FileReader reader{builtin_readers()};
    cache_manager.load_from_project(reader.read_files("Txt", dir / "input" / "a.txt", ""));
    auto settings = Base::load_config();
    settings["platforms"]["sakura"] = settings["platforms"]["mock"];
    settings["api_settings"]["translate"] = "sakura";
    Base::save_config(settings);
    run(TaskType::TRANSLATION);
    const auto request = server.last_request("openai");
    std::string sent;
    for (const auto& message : request.body["messages"]) {
        sent += message.value("content", std::string());
    }
    EXPECT_NE(sent.find("よ↓よくぞ来た↓↓！"), std::string::npos) << sent;
    EXPECT_EQ(sent.find("[P1]"), std::string::npos) << sent;
}

TEST_F(TaskExecutorTest, AContinuedProjectWithoutStatisticsCountsItsLines) {
    load_project("mock-model");
    ASSERT_EQ(cache_manager.project()->stats_data(), nullptr);
    run(TaskType::TRANSLATION, true);
    const auto stats = cache_manager.project()->stats_data();
    ASSERT_NE(stats, nullptr);
    EXPECT_GT(stats->total_line, 0);
    EXPECT_EQ(stats->line, stats->total_line);
}

TEST_F(TaskExecutorTest, ResultsArrivingAfterTheWindowClosedReachTheCache) {
    // Slow answers: the window closes while requests are in flight.
    load_project("mock-model fault-slow", "key-1", {{"lines_limit", 1}, {"user_thread_counts", 3}});
    start(TaskType::TRANSLATION);
    ASSERT_TRUE(loop.run_until([&] { return server.request_count() >= 3; }, 30s));
    EventBus::instance().emit(Event::APP_SHUT_DOWN);
    loop.process_pending();
    ASSERT_TRUE(loop.run_until([&] { return !executor.task_running(); }, 60s));
    executor.wait_for_task();
    const auto translated = count(TranslationStatus::TRANSLATED);
    ASSERT_GE(translated, 3u) << "the requests in flight were answered";
    const auto saved =
        CacheManager::read_from_file(dir / "output" / "cache" / "LiraneCacheData.json");
    EXPECT_EQ(saved->count_items(TranslationStatus::TRANSLATED), translated);
}

TEST_F(TaskExecutorTest, ASecondStopOrALateOneNeverWaitsOnTheInterfaceThread) {
    load_project("mock-model fault-slow", "key-1", {{"lines_limit", 1}, {"user_thread_counts", 1}});
    const int before = stop_done;
    start(TaskType::TRANSLATION);
    ASSERT_TRUE(loop.run_until([&] { return server.request_count() >= 1; }, 30s));
    EventBus::instance().emit(Event::TASK_STOP);
    loop.process_pending();
    // The second stop returns while the request under way is still out.
    EventBus::instance().emit(Event::TASK_STOP);
    loop.process_pending();
    EXPECT_TRUE(executor.task_running());
    ASSERT_TRUE(
        loop.run_until([&] { return stop_done > before && !executor.task_running(); }, 60s));
    executor.wait_for_task();
    EXPECT_EQ(stop_done, before + 1) << "one stop, one report";

    // A stop after the end leaves the status alone, and the next task runs to its end.
    EventBus::instance().emit(Event::TASK_STOP);
    loop.process_pending();
    EXPECT_NE(Base::work_status.load(), Status::STOPING);
    auto settings = Base::load_config();
    settings["platforms"]["mock"]["model"] = "mock-model";
    Base::save_config(settings);
    run(TaskType::TRANSLATION, true);
    EXPECT_EQ(executor.last_outcome(), TaskOutcome::Completed);
}
