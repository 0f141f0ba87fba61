/*
 * Runs the platform page's key test from the click to the result toast, with a real SimpleExecutor
 * and a mock server in between. test_platform sets the work status to API_TEST, the keys are tried
 * against the server, and the status returns to IDLE when the result is in. The tests wait for
 * that status and then read the toasts. Events travel on the Qt loop, so nothing arrives while a
 * test is not processing events.
 */
#include <QTest>

#include "MockModelServer.h"
#include "ModuleFolders/SimpleExecutor/SimpleExecutor.h"
#include "PlatformFixture.h"

using namespace lirane;
using namespace lirane::ui;

namespace {

constexpr int TEST_WAIT_MS = 30000;
constexpr const char* GOOD_KEY = "sk-good-key-000000000001";
constexpr const char* FAILING_KEY = "sk-fault-500-key-000000002";

struct ApiTestRoundTripTest : test::PlatformFixture {
    void use_keys(const std::string& keys) {
        PlatformStore::set_fields("openai", {{"api_url", server.url()},
                                             {"auto_complete", true},
                                             {"api_key", keys},
                                             {"model", "mock-model"}});
    }
    bool wait_until_idle() {
        // qWaitFor runs the event loop while it waits, which the bus needs to deliver its events;
        // a plain sleep would block them until the time is up.
        return QTest::qWaitFor([] { return Base::work_status == Status::IDLE; }, TEST_WAIT_MS);
    }

    // Members are destroyed in reverse order, so the executor and the page are gone before the
    // server they use.
    test::MockModelServer server;
    std::unique_ptr<PlatformPage> page = make_page();
    SimpleExecutor executor;
};

} // namespace

TEST_F(ApiTestRoundTripTest, ResultToastCountsTheKeysAndShowsFailedOnesMasked) {
    use_keys(std::string(GOOD_KEY) + ", " + FAILING_KEY);
    page->test_platform("openai");
    // The status has already changed when test_platform returns, so the wait below cannot succeed
    // before the test has begun.
    EXPECT_EQ(Base::work_status, Status::API_TEST);
    ASSERT_TRUE(wait_until_idle());

    const QStringList errors = test::toasts_of_kind(page.get(), InfoBarKind::ERROR);
    ASSERT_EQ(errors.size(), 1);
    // One failed key makes the whole result an error toast. Only the last eight characters of that
    // key stay readable.
    EXPECT_EQ(errors.front(), "接口测试结果|成功   1......失败 1......\n失败的接口密钥 - "
                              "******************00000002");
    for (const QString& toast : test::toasts(page.get())) {
        EXPECT_FALSE(toast.contains(GOOD_KEY));
        EXPECT_FALSE(toast.contains(FAILING_KEY));
    }
    // Keys are tried in the order they are listed, so the last request carries the second one.
    EXPECT_EQ(server.last_request("openai").headers.at("authorization"),
              std::string("Bearer ") + FAILING_KEY)
        << "both keys were tried";
}

TEST_F(ApiTestRoundTripTest, AllKeysWorkingIsASuccess) {
    use_keys(GOOD_KEY);
    page->test_platform("openai");
    ASSERT_TRUE(wait_until_idle());
    EXPECT_EQ(test::toasts_of_kind(page.get(), InfoBarKind::SUCCESS),
              QStringList{"接口测试结果|成功   1......失败 0......"});
}

TEST_F(ApiTestRoundTripTest, RefusedWhileOtherWorkRuns) {
    use_keys(GOOD_KEY);
    int started = 0;
    const auto counter = EventBus::instance().subscribe(
        Event::API_TEST_START, [&started](Event, const Json&) { ++started; });
    Base::work_status = Status::TASKING;
    page->test_platform("openai");
    // A start event would be delivered by the event loop, so without this wait the counter would
    // be 0 even if one had been sent.
    QTest::qWait(20);
    // The handler refers to a local variable and must be gone before that variable is.
    EventBus::instance().unsubscribe(counter);

    EXPECT_EQ(started, 0);
    EXPECT_EQ(Base::work_status, Status::TASKING);
    EXPECT_EQ(test::toasts_of_kind(page.get(), InfoBarKind::WARNING),
              QStringList{"测试接口|接口测试正在执行中，请稍后再试"});
}
