#include "ModuleFolders/TaskConfig/TaskSettings.h"
#include "Base/Base.h"
#include "Base/TextFile.h"
#include "ModuleFolders/TaskConfig/ApiKeyRing.h"

#include "ConsoleCapture.h"
#include "MemoryCredentialStore.h"
#include "MockModelServer.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace lirane;

namespace {

struct TaskSettingsTest : ::testing::Test {
    TaskSettingsTest() {
        Base::set_config_store(std::make_shared<ConfigStore>(dir / "config.json", secrets));
    }
    ~TaskSettingsTest() override { Base::set_config_store(nullptr); }

    // Stores the settings, then takes a task's settings from them.
    void prepare(Json settings, TaskType mode = TaskType::TRANSLATION) {
        settings["auto_set_output_path"] = settings.value("auto_set_output_path", false);
        Base::save_config(settings);
        task = TaskSettings::for_task(Base::load_config(), mode, {}, slot_query);
    }

    test::TempDir dir;
    std::shared_ptr<test::MemoryCredentialStore> secrets =
        std::make_shared<test::MemoryCredentialStore>();
    test::ConsoleCapture console;
    std::vector<std::string> slot_queries;
    SlotQuery slot_query = [this](const std::string& endpoint, const std::string& key) {
        slot_queries.push_back(endpoint + " " + key);
        return 6;
    };
    TaskSettings task;
};

Json with_platform(const std::string& tag, Json entry, const char* slot = "translate") {
    return {{"api_settings", {{slot, tag}}}, {"platforms", {{tag, std::move(entry)}}}};
}

} // namespace

TEST_F(TaskSettingsTest, KeysAreSplitWithoutWhiteSpaceAndHandedOutInTurn) {
    prepare(
        with_platform("openai", {{"api_key", " sk-a ,\n sk-b,sk-c"}, {"api_url", "https://x"}}));
    EXPECT_EQ(task.platform.api_keys, (std::vector<std::string>{"sk-a", "sk-b", "sk-c"}));
    ApiKeyRing ring(task.platform.api_keys);
    std::vector<std::string> handed;
    for (int i = 0; i < 7; ++i) {
        handed.push_back(ring.next());
    }
    EXPECT_EQ(handed,
              (std::vector<std::string>{"sk-a", "sk-b", "sk-c", "sk-a", "sk-b", "sk-c", "sk-a"}));

    prepare(with_platform("openai", {{"api_key", ""}}));
    ApiKeyRing none(task.platform.api_keys);
    EXPECT_EQ(none.next(), "no_key_required");
    EXPECT_EQ(none.next(), "no_key_required");
}

TEST_F(TaskSettingsTest, LimitsScaleWithTheKeysAndSetTheThreadCount) {
    prepare(
        with_platform("deepseek", {{"api_key", "a,b,c"}, {"rpm_limit", 60}, {"tpm_limit", 1000}}));
    EXPECT_EQ(task.platform.rpm_limit, 180);
    EXPECT_EQ(task.platform.tpm_limit, 3000);
    EXPECT_EQ(task.thread_count, 3);
    EXPECT_NE(
        console.text().find("根据账号类型和接口限额，自动设置同时执行的翻译任务数量为 3 个 ..."),
        std::string::npos);

    prepare(with_platform("deepseek", {{"api_key", "a"}}));
    EXPECT_EQ(task.platform.rpm_limit, 4096);
    EXPECT_EQ(task.platform.tpm_limit, 10000000);

    const std::pair<double, int> examples[] = {{1, 1},     {60, 2},    {500, 6},    {1000, 11},
                                               {4096, 42}, {5000, 50}, {20000, 100}};
    for (const auto& [rpm, threads] : examples) {
        EXPECT_EQ(calculate_thread_count(rpm), threads) << rpm;
    }
}

TEST_F(TaskSettingsTest, EndpointsGetTheirVersionSuffix) {
    struct Case {
        const char* tag;
        const char* url;
        bool auto_complete;
        const char* expected;
    };
    const Case cases[] = {
        {"openai", "https://api.example.com", true, "https://api.example.com/v1"},
        {"openai", "https://api.example.com/v2", true, "https://api.example.com/v2"},
        // A trailing "/" is no part of the address; "/v5" is a version like "/v1".
        {"openai", "https://api.example.com/v1/", true, "https://api.example.com/v1"},
        {"openai", "https://api.example.com/v5", true, "https://api.example.com/v5"},
        {"LocalLLM", "http://127.0.0.1:8080/", false, "http://127.0.0.1:8080/v1"},
        {"openai", "https://api.example.com", false, "https://api.example.com"},
        {"sakura", "http://127.0.0.1:8080", false, "http://127.0.0.1:8080/v1"},
        {"LocalLLM", "http://127.0.0.1:8080/v1", false, "http://127.0.0.1:8080/v1"},
    };
    for (const auto& c : cases) {
        prepare(with_platform(c.tag, {{"api_url", c.url}, {"auto_complete", c.auto_complete}}));
        EXPECT_EQ(task.platform.base_url, c.expected) << c.tag << " " << c.url;
    }
}

TEST_F(TaskSettingsTest, LocalServersAskForTheirSlotsUnlessTheUserChose) {
    prepare(with_platform("LocalLLM", {{"api_url", "http://127.0.0.1:9/v1"}}));
    EXPECT_EQ(task.thread_count, 6);
    EXPECT_EQ(slot_queries, (std::vector<std::string>{"http://127.0.0.1:9/v1 no_key_required"}));
    EXPECT_NE(
        console.text().find("根据 llama.cpp 接口信息，自动设置同时执行的翻译任务数量为 6 个 ..."),
        std::string::npos);

    auto settings = with_platform("LocalLLM", {{"api_url", "http://127.0.0.1:9/v1"}});
    settings["user_thread_counts"] = 5;
    prepare(settings);
    EXPECT_EQ(task.thread_count, 5);
    EXPECT_EQ(slot_queries.size(), 1u) << "no query when the user set a count";
}

TEST(LlamaCppSlots, QueryGoesToTheServerWithoutTheVersionSuffix) {
    test::MockModelServerOptions options;
    options.slot_count = 3;
    test::MockModelServer server(options);
    EXPECT_EQ(get_llama_cpp_slots_num(server.url() + "/v1"), 3);
    EXPECT_EQ(get_llama_cpp_slots_num(server.url() + "/nothing-here"), -1);
    EXPECT_EQ(get_llama_cpp_slots_num("http://127.0.0.1:1"), -1) << "refused connection";

    // A server started with a key lists its slots only to a request that carries it.
    options.slots_key = "sk-local";
    test::MockModelServer keyed(options);
    EXPECT_EQ(get_llama_cpp_slots_num(keyed.url() + "/v1"), -1);
    EXPECT_EQ(get_llama_cpp_slots_num(keyed.url() + "/v1", "sk-local"), 3);
}

TEST_F(TaskSettingsTest, TheSlotQueryCarriesThePlatformsFirstKey) {
    prepare(with_platform("LocalLLM", {{"api_url", "http://127.0.0.1:9/v1"},
                                       {"api_key", "\u3000sk-local,sk-other"}}));
    EXPECT_EQ(slot_queries, (std::vector<std::string>{"http://127.0.0.1:9/v1 sk-local"}));
}

TEST_F(TaskSettingsTest, OutputFoldersAreDerivedOnceWithoutTouchingTheSettings) {
    const auto p = dir / "P";
    std::filesystem::create_directories(p / "input");
    const Json beside = {{"auto_set_output_path", true}};
    const Json configured = {{"auto_set_output_path", false},
                             {"label_output_path", "/out/t"},
                             {"polishing_output_path", "/out/p"}};
    struct Case {
        std::filesystem::path input;
        Json settings;
        ProjectPaths expected;
    };
    const Case cases[] = {
        {p / "input", beside, {p / "input", p / "LiraneOutput", p / "PolishingOutput"}},
        // A trailing separator names the same folder, not a folder inside it.
        {(p / "input").string() + "/",
         beside,
         {p / "input", p / "LiraneOutput", p / "PolishingOutput"}},
        {p / "sub" / ".." / "story.txt",
         beside,
         {p / "story.txt", p / "LiraneOutput", p / "PolishingOutput"}},
        {p / "input", configured, {p / "input", "/out/t", "/out/p"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(project_paths_for(c.input, c.settings), c.expected) << c.input;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "config.json")) << "nothing is written back";
}

TEST_F(TaskSettingsTest, MissingPlatformStopsThePreparationWithAClearMessage) {
    Base::save_config({{"api_settings", {{"translate", nullptr}, {"polish", nullptr}}}});
    try {
        TaskSettings::for_task(Base::load_config(), TaskType::POLISH, {}, slot_query);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "当前配置文件中未设置 2000 "
                               "的目标平台，请重新检查接口管理页面，是否设置了执行任务的接口。");
    }
    Base::save_config(
        {{"api_settings", {{"translate", "deleted"}}}, {"platforms", Json::object()}});
    EXPECT_THROW(TaskSettings::for_task(Base::load_config(), TaskType::TRANSLATION, {}, slot_query),
                 std::runtime_error);
}

TEST_F(TaskSettingsTest, RequestSettingsAreBuiltOnceWithTheRunValuesAndTakeEachRequestsKey) {
    prepare(with_platform("anthropic",
                          {{"api_key", "sk-ant-secret-1234"},
                           {"api_url", "https://api.anthropic.com"},
                           {"api_format", "Anthropic"},
                           {"model", "claude"},
                           {"temperature", 0.3},
                           {"auto_complete", true}},
                          "polish"),
            TaskType::POLISH);
    const auto request = task.platform.request_config_with(task.platform.api_keys.front());
    std::vector<std::string> keys;
    for (const auto& [key, value] : request.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"target_platform", "api_url", "api_key", "api_format",
                                              "model_name", "region", "access_key", "secret_key",
                                              "request_timeout", "temperature", "top_p",
                                              "presence_penalty", "frequency_penalty", "extra_body",
                                              "think_switch", "think_depth", "thinking_budget"}));
    EXPECT_EQ(request["api_url"], "https://api.anthropic.com/v1");
    EXPECT_EQ(request["api_key"], "sk-ant-secret-1234");
    EXPECT_EQ(request["model_name"], "claude");
    EXPECT_EQ(request["temperature"], 0.3);
    EXPECT_TRUE(request["top_p"].is_null());
    EXPECT_EQ(request["thinking_budget"], -1);
    EXPECT_EQ(request["request_timeout"], 120);
    EXPECT_EQ(task.platform.request_config["api_key"], "") << "the shared settings hold no key";
}

TEST_F(TaskSettingsTest, TypedValuesAreTakenOnceWithTheirDefaults) {
    auto settings = with_platform("openai", {{"api_key", "a"}}, "polish");
    settings["source_language"] = "english";
    settings["pre_line_counts"] = 3;
    settings["polishing_pre_line_counts"] = 2;
    settings["polishing_mode_selection"] = "source_text_polish";
    settings["round_limit"] = -4;
    prepare(settings, TaskType::POLISH);
    EXPECT_EQ(task.mode, TaskType::POLISH);
    EXPECT_EQ(task.source_language, "english");
    EXPECT_EQ(task.target_language, "chinese_simplified") << "the default";
    EXPECT_EQ(task.previous_lines, 2) << "the polishing context count in a polishing task";
    EXPECT_FALSE(task.polishes_translation);
    EXPECT_EQ(task.round_limit, 0) << "a negative limit means none";
    EXPECT_TRUE(task.limit_by_tokens);
    EXPECT_EQ(task.request_timeout, std::chrono::seconds(120));
    EXPECT_EQ(task.platform.tag, "openai");
}
