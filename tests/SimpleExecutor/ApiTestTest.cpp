// The API test against the mock model service: every key tried, answers sorted into working
// and failing keys, keys masked on the console.
#include "ModuleFolders/SimpleExecutor/ApiTest.h"

#include "SimpleExecutorFixture.h"

using namespace lirane;
using lirane::test::SimpleExecutorTest;

// Checks how keys are masked and what a test of a platform's key list reports. The job tests hand
// a platform entry to run_job(), then read the collected done payload, the console text and the
// requests the mock service received. Masking has its own test because the expected log lines are
// themselves built with masked_key().
TEST(ApiTestMask, ShowsTheLastEightCharactersOnlyOfLongKeys) {
    // The mask keeps the key's length: 17 characters give nine stars and the last eight, while 15
    // give stars only.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"abc", "***"},
        {"sk-1234567890ab", "***************"}, // 15 characters: most of it would show
        {"sk-1234567890abcd", "*********7890abcd"},
    };
    for (const auto& [key, masked] : cases) {
        EXPECT_EQ(ApiTest::masked_key(key), masked) << key;
    }
}

TEST_F(SimpleExecutorTest, ApiTestTriesEveryKeyAndReportsWorkingAndFailingOnes) {
    // Blanks and a line break around the commas must not become part of a key; the expected lists
    // below hold the bare keys.
    use_platform("mock-model", " sk-good-key-000001 ,\n sk-fault-500-key-02, sk-fault-429-key-03,"
                               "sk-fault-malformed-4,sk-good-key-000005");
    Base::work_status.store(Status::API_TEST); // set by the platform page
    auto platform = stored_platform();
    // Added to the payload only and not saved, so finding mock_flag in the request proves that the
    // job used the entry it was given.
    platform["extra_body"] = {{"mock_flag", true}};
    run_job(Event::API_TEST_START, platform);

    ASSERT_EQ(done.size(), 1u);
    // Both lists keep the order in which the keys were entered.
    EXPECT_EQ(done[0]["success"], (Json{"sk-good-key-000001", "sk-good-key-000005"}));
    EXPECT_EQ(done[0]["failure"],
              (Json{"sk-fault-500-key-02", "sk-fault-429-key-03", "sk-fault-malformed-4"}));
    EXPECT_EQ(Base::work_status.load(), Status::API_TEST) << "the page resets the status";

    const auto log = console.text();
    EXPECT_NE(log.find("接口测试结果：共测试 5 个接口，成功 2 个，失败 3 个 ..."),
              std::string::npos);
    EXPECT_NE(log.find("失败的接口密钥 - " + ApiTest::masked_key("sk-fault-500-key-02") + ", " +
                       ApiTest::masked_key("sk-fault-429-key-03") + ", " +
                       ApiTest::masked_key("sk-fault-malformed-4")),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("接口地址 - " + server.url() + "/v1"), std::string::npos);
    EXPECT_NE(log.find("额外参数 - "), std::string::npos);
    EXPECT_EQ(log.find("sk-good-key-000001"), std::string::npos) << "a key was logged in clear";

    // Only the fields of the entry travel: sampling values are the requester's defaults.
    const auto body = server.last_request("openai").body;
    EXPECT_EQ(body["model"], "mock-model");
    EXPECT_FALSE(body.contains("temperature"));
    EXPECT_EQ(body["mock_flag"], true);
    EXPECT_EQ(body["messages"][0]["content"],
              "你接下来要扮演我的女朋友，名字叫欣雨，请你以女朋友的方式回复我。");
    EXPECT_EQ(body["messages"][1]["content"], "小可爱，你在干嘛");
}

TEST_F(SimpleExecutorTest, ApiTestOfAnEntryThatCannotBeSentFailsEveryKey) {
    use_platform("mock-model");
    struct Case {
        const char* what;
        Json entry;
    };
    const Case cases[] = {
        {"no tag", {{"api_key", "sk-a,sk-b"}, {"api_url", server.url()}}},
        {"extra_body not a map", {{"tag", "mock"}, {"api_key", "sk-a,sk-b"}, {"extra_body", "x"}}},
        {"auto_complete not a flag",
         {{"tag", "mock"}, {"api_key", "sk-a,sk-b"}, {"auto_complete", "yes"}}},
    };
    for (const auto& c : cases) {
        // The fixture keeps adding to done, so it is emptied for the size check of each case.
        done.clear();
        run_job(Event::API_TEST_START, c.entry);
        ASSERT_EQ(done.size(), 1u) << c.what;
        EXPECT_EQ(done[0]["failure"], (Json{"sk-a", "sk-b"})) << c.what;
        EXPECT_EQ(done[0]["success"], Json::array()) << c.what;
    }
    // Counted over all the cases: these entries fail before anything is sent.
    EXPECT_EQ(server.request_count(), 0u);
}
