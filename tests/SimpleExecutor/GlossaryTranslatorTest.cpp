// Glossary translation in groups of 50 against the mock model service.
#include "ModuleFolders/SimpleExecutor/GlossaryTranslator.h"

#include "SimpleExecutorFixture.h"

using namespace lirane;
using lirane::test::SimpleExecutorTest;

namespace {

// `count` rows without translation ("term-1", ...), after one row that has one.
Json glossary(std::size_t count) {
    // The translated row takes index 0, so the row at index i holds "term-i". The tests rely on
    // this when they pick a row by number.
    Json rows = Json::array({{{"src", "勇者"}, {"dst", "hero"}, {"info", "kept"}}});
    for (std::size_t i = 1; i <= count; ++i) {
        rows.push_back({{"src", "term-" + std::to_string(i)}, {"dst", ""}, {"info", ""}});
    }
    return rows;
}

} // namespace

TEST_F(SimpleExecutorTest, GlossaryIsTranslatedInGroupsOfFiftyAndReturnedWhole) {
    use_platform("mock-model");
    Base::work_status.store(Status::GLOSS_TASK); // set by the glossary page
    // 121 rows, of which 120 need a translation.
    const auto rows = glossary(120);
    run_job(Event::GLOSS_TASK_START, {{"prompt_dictionary_data", rows}});

    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0]["status"], "success");
    const auto& updated = done[0]["updated_data"];
    // The answer holds the translated row as well, so the sizes match and both lists can be
    // compared index by index.
    ASSERT_EQ(updated.size(), rows.size());
    EXPECT_EQ(updated[0], rows[0]) << "a translated row is left alone";
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(updated[i]["dst"], test::pseudo_translate(rows[i]["src"].get<std::string>()))
            << i;
        EXPECT_EQ(updated[i]["src"], rows[i]["src"]);
    }
    EXPECT_EQ(server.request_count(), 3u) << "groups of 50, 50 and 20";
    const auto log = console.text();
    EXPECT_NE(log.find("├ 本组术语范围: 101-120"), std::string::npos) << log;
    EXPECT_NE(log.find("└ 最终状态: 成功"), std::string::npos);
    EXPECT_EQ(Base::work_status.load(), Status::GLOSS_TASK) << "the page resets the status";

    // The last request is that of the third group, terms 101 to 120.
    const auto request = server.last_request("openai").body;
    EXPECT_EQ(request["messages"][0]["content"],
              "Translate the source text from the glossary into chinese_simplified line by line, "
              "maintaining accuracy and naturalness, and output the translation wrapped in a "
              "textarea tag:\n<textarea>\n1.chinese_simplified text\n</textarea>\n");
    EXPECT_TRUE(request["messages"][1]["content"].get<std::string>().starts_with(
        "1.term-101\n2.term-102\n"));
}

TEST_F(SimpleExecutorTest, GlossaryJobEndsAtTheFirstFailingGroupWithoutReturningRows) {
    struct Case {
        const char* what;
        std::string model;
        Json rows;
        std::size_t requests;
        std::string message;
    };
    // The second group holds terms 51 to 100, so changing row 70 spoils that group and leaves the
    // first one good.
    auto uneven = glossary(120);
    // A term with a line break holding a number gives the model one line more than the
    // second group has terms.
    uneven[70]["src"] = "term-70\n7.extra";
    // The request counts show where the job stops. With 120 terms the second of three groups
    // fails, so two requests are made; with 60 terms the first of two fails, so there is one.
    const Case cases[] = {
        {"second group answers too many lines", "mock-model", uneven, 2, "第 2 组结果解析失败"},
        {"request fails", "mock-fault-500", glossary(60), 1, "第 1 组翻译请求失败"},
        {"answer without textarea", "mock-fault-no-textarea", glossary(3), 1,
         "第 1 组结果解析失败"},
        {"empty answer", "mock-fault-empty", glossary(3), 1, "第 1 组结果解析失败"},
    };
    for (const auto& c : cases) {
        use_platform(c.model);
        done.clear();
        // The server counts on across the cases, so each case is measured by the difference.
        const auto before = server.request_count();
        run_job(Event::GLOSS_TASK_START, {{"prompt_dictionary_data", c.rows}});
        ASSERT_EQ(done.size(), 1u) << c.what;
        EXPECT_EQ(done[0]["status"], "error") << c.what;
        EXPECT_EQ(done[0]["message"], c.message) << c.what;
        // Null even when an earlier group succeeded: in the first case the 50 finished
        // translations are not returned either.
        EXPECT_TRUE(done[0]["updated_data"].is_null()) << c.what;
        EXPECT_EQ(server.request_count() - before, c.requests) << c.what;
    }
}

TEST_F(SimpleExecutorTest, GlossaryWithNothingToTranslateOrNoPlatformSendsNothing) {
    use_platform("mock-model");
    const Json translated = Json::array({{{"src", "勇者"}, {"dst", "hero"}, {"info", ""}}});
    run_job(Event::GLOSS_TASK_START, {{"prompt_dictionary_data", translated}});
    run_job(Event::GLOSS_TASK_START, {{"prompt_dictionary_data", Json::array()}});
    // done is not cleared in this test, so each run is found at the next index.
    ASSERT_EQ(done.size(), 2u);
    // With nothing to do the rows come back unchanged, under the status text "null" and not a Json
    // null.
    EXPECT_EQ(done[0], (Json{{"status", "null"}, {"updated_data", translated}}));
    EXPECT_EQ(done[1]["status"], "null");
    EXPECT_NE(console.text().find("没有需要翻译的术语"), std::string::npos);

    auto config = Base::load_config();
    // Takes away the platform chosen for translation while the platform entry itself stays in the
    // settings.
    config["api_settings"]["translate"] = nullptr;
    Base::save_config(config);
    run_job(Event::GLOSS_TASK_START, {{"prompt_dictionary_data", glossary(2)}});
    ASSERT_EQ(done.size(), 3u);
    EXPECT_EQ(done[2]["status"], "error");
    EXPECT_NE(done[2]["message"].get<std::string>().find("未设置 1000 的目标平台"),
              std::string::npos)
        << done[2];
    EXPECT_TRUE(done[2]["updated_data"].is_null());

    run_job(Event::GLOSS_TASK_START, {{"prompt_dictionary_data", "not a list"}});
    ASSERT_EQ(done.size(), 4u);
    EXPECT_EQ(done[3]["status"], "error");
    // Covers all four runs: none of them reached the service.
    EXPECT_EQ(server.request_count(), 0u);
}

TEST(GlossaryAnswer, TheLastTextareaBlockGivesOneTranslationPerLine) {
    // The first block is a draft and is ignored. The tag may carry attributes, and the number and
    // the blanks around each text are removed, so "1. a " gives "a".
    EXPECT_EQ(GlossaryTranslator::parse_answer("draft <textarea>1.x</textarea> final "
                                               "<textarea rows=\"3\">\n1. a \n2.b\n</textarea>",
                                               2),
              (std::vector<std::string>{"a", "b"}));
    // One line for two expected terms throws; otherwise translations could end up beside the wrong
    // terms.
    EXPECT_THROW(GlossaryTranslator::parse_answer("<textarea>\n1.a\n</textarea>", 2),
                 std::runtime_error);
    // Well-numbered lines do not count without a textarea around them.
    EXPECT_THROW(GlossaryTranslator::parse_answer("1.a\n2.b", 2), std::runtime_error);
}
