// Row translation and polishing in batches of 20 against the mock model service.
#include "ModuleFolders/SimpleExecutor/TableJob.h"

#include "SimpleExecutorFixture.h"

using namespace lirane;
using lirane::test::pseudo_translate;
using lirane::test::SimpleExecutorTest;

namespace {

// Rows with text indexes 100, 101, ... and texts "line 0", "line 1", ...
Json rows(std::size_t count, bool with_translation = false) {
    Json list = Json::array();
    for (std::size_t i = 0; i < count; ++i) {
        // Text indexes run 100 ahead of positions, so a job that keyed its results by position
        // instead of by text_index would not match: row 0 is 100 and row 24 is 124.
        Json row = {{"text_index", 100 + i}, {"source_text", "line " + std::to_string(i)}};
        if (with_translation) {
            row["translation_text"] = "first draft " + std::to_string(i);
        }
        list.push_back(row);
    }
    return list;
}

// Builds the updated_items object expected for the rows from first up to, but not including, last.
// Keys are text indexes written as decimal strings, values the mock's pseudo-translation of the
// given field, so one helper serves both translation and polishing. With first 40 and last 45 the
// keys are "140" to "144".
Json expected_items(const Json& rows, std::size_t first, std::size_t last, const char* field) {
    Json items = Json::object();
    for (std::size_t i = first; i < last; ++i) {
        items[std::to_string(rows[i]["text_index"].get<int>())] =
            pseudo_translate(rows[i][field].get<std::string>());
    }
    return items;
}

} // namespace

// The 45 rows split into positions 0-19, 20-39 and 40-44. The middle batch fails its content check
// and sends no update, and this must not stop the batch after it.
TEST_F(SimpleExecutorTest, RowTranslationSkipsAFailingBatchAndUpdatesTheOthers) {
    use_platform("mock-model");
    auto items = rows(45);
    // The mock answers the numbered lines after the last "<textarea>" of the request, so
    // this row in the second batch leaves that batch's answer short of lines.
    items[24]["source_text"] = "a stray <textarea> tag";
    Base::work_status.store(Status::TABLE_TASK); // set by the file table
    run_job(Event::TABLE_TRANSLATE_START, {{"file_path", "story/chapter1.txt"},
                                           {"items_to_translate", items},
                                           {"language_stats", Json::array()}});

    ASSERT_EQ(updates.size(), 2u);
    for (const auto& update : updates) {
        EXPECT_EQ(update["file_path"], "story/chapter1.txt");
        // Column 2 holds translations; the polishing job sends 3 instead.
        EXPECT_EQ(update["target_column_index"], 2);
    }
    EXPECT_EQ(updates[0]["updated_items"], expected_items(items, 0, 20, "source_text"));
    // The second update already belongs to the third batch, because the failed one leaves no empty
    // update in between.
    EXPECT_EQ(updates[1]["updated_items"], expected_items(items, 40, 45, "source_text"));
    // Three requests for three batches: the batch that failed its check is not sent a second time.
    EXPECT_EQ(server.request_count(), 3u);
    EXPECT_EQ(Base::work_status.load(), Status::IDLE);

    const auto log = console.text();
    EXPECT_NE(log.find("开始处理表格翻译任务: chapter1.txt"), std::string::npos) << log;
    EXPECT_NE(log.find("总计 45 行文本, 将分为 3 个批次处理。"), std::string::npos);
    EXPECT_NE(log.find("├─ 内容校验失败: "), std::string::npos);
    EXPECT_NE(log.find("└─ ✅ 批次处理完成，已发送UI更新。"), std::string::npos);
    EXPECT_NE(log.find("🐳 表格翻译任务已经全部完成"), std::string::npos);
}

// A row translated from the table is treated as the same row in a task: the prompt of the
// platform's protocol, the text processor's rules and the limiter.
TEST_F(SimpleExecutorTest, RowTranslationTakesThePromptOfThePlatformsProtocol) {
    use_platform("sakura-model", "", "sakura");
    const auto items = rows(2);
    // language_stats is null here and an empty array in the test above; the job runs with either.
    run_job(Event::TABLE_TRANSLATE_START,
            {{"file_path", "a.txt"}, {"items_to_translate", items}, {"language_stats", nullptr}});
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0]["updated_items"], expected_items(items, 0, 2, "source_text"));
    const auto user = last_user_message();
    EXPECT_NE(user.find("将下面的日文文本翻译成中文：\n1.line 0\n2.line 1"), std::string::npos)
        << user;
    EXPECT_EQ(user.find("<textarea>"), std::string::npos) << "not the standard prompt: " << user;
}

TEST_F(SimpleExecutorTest, RowTranslationGoesThroughTheTextProcessor) {
    use_platform("mock-model", "sk-mock-key-0001", "mock",
                 {{"pre_translation_switch", true},
                  {"pre_translation_data", {{{"src", "line"}, {"dst", "LINE"}}}},
                  {"post_translation_switch", true},
                  {"post_translation_data", {{{"src", "[tr]"}, {"dst", "(done) "}}}}});
    run_job(Event::TABLE_TRANSLATE_START,
            {{"file_path", "a.txt"}, {"items_to_translate", rows(1)}, {"language_stats", nullptr}});
    EXPECT_NE(last_user_message().find("1.LINE 0"), std::string::npos) << last_user_message();
    ASSERT_EQ(updates.size(), 1u);
    // The mock's pseudo-translation of "LINE 0" is "[tr]YVAR 0"; the post rule replaces the mark.
    EXPECT_EQ(updates[0]["updated_items"]["100"], "(done) YVAR 0");
}

TEST_F(SimpleExecutorTest, RowTranslationWaitsForTheLimiter) {
    // One request a minute: the second batch is not admitted within the request time-out.
    use_platform("mock-model", "sk-mock-key-0001", "mock", {{"request_timeout", 1}});
    auto config = Base::load_config();
    // The limit belongs to the platform's own entry and has to be saved before the job starts.
    config["platforms"]["mock"]["rpm_limit"] = 1;
    Base::save_config(config);
    run_job(
        Event::TABLE_TRANSLATE_START,
        {{"file_path", "a.txt"}, {"items_to_translate", rows(25)}, {"language_stats", nullptr}});
    // 25 rows make batches of 20 and 5. The first takes the one request the minute allows; the
    // second gives up waiting, so it causes neither a request nor an update.
    EXPECT_EQ(server.request_count(), 1u);
    EXPECT_EQ(updates.size(), 1u);
    EXPECT_NE(console.text().find("├─ 请求未发出：任务已停止或等待超时。"), std::string::npos)
        << console.text();
}

// In either mode the answer goes to the polish column; the mode decides which field of the row is
// the text to be polished.
TEST_F(SimpleExecutorTest, RowPolishingAnswersAgainstTheTextsOfThePolishingMode) {
    const std::pair<const char*, const char*> modes[] = {
        {"translated_text_polish", "translation_text"},
        {"source_text_polish", "source_text"},
    };
    const auto items = rows(3, true);
    for (const auto& [mode, polished_field] : modes) {
        use_platform("mock-model", "sk-mock-key-0001", "mock",
                     {{"polishing_mode_selection", mode}});
        // updates collects across jobs, so it is emptied before the second mode; otherwise the
        // size check would count the first mode's batch too.
        updates.clear();
        // The previous pass ended in IDLE, so the busy status is set again to make the check after
        // the job meaningful.
        Base::work_status.store(Status::TABLE_TASK);
        run_job(Event::TABLE_POLISH_START, {{"file_path", "a.txt"}, {"items_to_polish", items}});
        ASSERT_EQ(updates.size(), 1u) << mode;
        EXPECT_EQ(updates[0]["target_column_index"], 3);
        EXPECT_EQ(updates[0]["updated_items"], expected_items(items, 0, 3, polished_field)) << mode;
        EXPECT_EQ(Base::work_status.load(), Status::IDLE);
    }
    EXPECT_NE(console.text().find("🐳 表格润色任务已经全部完成"), std::string::npos);
}

// Covers a job stopped by failed requests, by a missing platform and by a malformed row. In each
// case no update may be sent, and the status must still return to IDLE so that later jobs are not
// refused.
TEST_F(SimpleExecutorTest, RowJobsThatCannotRunUpdateNothingAndReturnToIdle) {
    struct Case {
        const char* what;
        Event event;
        Json payload;
        std::string model;
        bool platform_chosen;
        std::string log;
    };
    // The last message counts rows from 1, so the single faulty row is reported as row 1.
    const Case cases[] = {
        {"every request fails",
         Event::TABLE_TRANSLATE_START,
         {{"file_path", "a.txt"}, {"items_to_translate", rows(25)}},
         "mock-fault-500",
         true,
         "├─ 请求失败，网络或API密钥错误。"},
        {"no platform chosen",
         Event::TABLE_POLISH_START,
         {{"file_path", "a.txt"}, {"items_to_polish", rows(2, true)}},
         "mock-model",
         false,
         "未设置 2000 的目标平台"},
        {"rows without text index",
         Event::TABLE_TRANSLATE_START,
         {{"file_path", "a.txt"}, {"items_to_translate", {{{"source_text", "x"}}}}},
         "mock-model",
         true,
         "row 1 has no text_index"},
    };
    for (const auto& c : cases) {
        use_platform(c.model);
        if (!c.platform_chosen) {
            auto config = Base::load_config();
            // Both choices are set to null after use_platform has prepared the configuration: the
            // platform stays defined but is assigned to neither translation nor polishing.
            config["api_settings"] = {{"translate", nullptr}, {"polish", nullptr}};
            Base::save_config(config);
        }
        // The log is emptied for each case, so a message left by an earlier one cannot satisfy the
        // search below.
        console.clear();
        Base::work_status.store(Status::TABLE_TASK);
        run_job(c.event, c.payload);
        EXPECT_TRUE(updates.empty()) << c.what;
        EXPECT_EQ(Base::work_status.load(), Status::IDLE) << c.what;
        EXPECT_NE(console.text().find(c.log), std::string::npos) << c.what << "\n"
                                                                 << console.text();
    }
}
