/*
 * Drives the limiter with a clock moved by hand, so no test has to sleep. check_limiter must
 * satisfy two limits at once: a minimum gap between requests, and a token bucket that starts at
 * 32000 and refills with time. The final test checks the token estimate by itself.
 */
#include "ModuleFolders/RequestLimiter/RequestLimiter.h"

#include "ConsoleCapture.h"

#include <gtest/gtest.h>

using namespace lirane;

namespace {

struct LimiterTest : ::testing::Test {
    // Declared before limiter so that it is initialised first; the lambda reads it through this.
    double now = 1000.0;
    RequestLimiter limiter{[this] { return now; }};
};

} // namespace

TEST_F(LimiterTest, RequestsPerMinuteSpaceTheGrants) {
    limiter.set_limit(10000000, 60);
    EXPECT_TRUE(limiter.check_limiter(100));
    EXPECT_FALSE(limiter.check_limiter(100)) << "a second worker at the same moment waits";
    now += 0.999;
    EXPECT_FALSE(limiter.check_limiter(100));
    now += 0.001;
    EXPECT_TRUE(limiter.check_limiter(100));

    // 60 / 4096 s is a little under 0.015 s, so the 0.01 s step below comes too early.
    limiter.set_limit(10000000, 4096);
    now += 60.0 / 4096;
    EXPECT_TRUE(limiter.check_limiter(100));
    now += 0.01;
    EXPECT_FALSE(limiter.check_limiter(100));
}

TEST_F(LimiterTest, TokenBucketRefillsAtTheMinuteRate) {
    // 60000 a minute is 1000 tokens a second, and the request limit is high enough to stay out of
    // the way.
    limiter.set_limit(60000, 100000);
    EXPECT_TRUE(limiter.check_limiter(20000)); // 32000 -> 12000
    now += 0.01;
    EXPECT_FALSE(limiter.check_limiter(20000));
    now += 7.98; // 12000 + about 7990 < 20000
    EXPECT_FALSE(limiter.check_limiter(20000));
    // 12000 + about 8040 now covers 20000.
    now += 0.05;
    EXPECT_TRUE(limiter.check_limiter(20000));
}

TEST_F(LimiterTest, ATokenRefusalStillTakesTheRequestSlot) {
    // One token a second: after 31000 of 32000 about 1000 remain, too few for 5000.
    limiter.set_limit(60, 60);
    EXPECT_TRUE(limiter.check_limiter(31000));
    now += 1.0;
    EXPECT_FALSE(limiter.check_limiter(5000)) << "bucket nearly empty";
    // One token is available, but only half of the one-second gap since the refused call has
    // passed.
    now += 0.5;
    EXPECT_FALSE(limiter.check_limiter(1)) << "the refused request took the slot";
}

TEST_F(LimiterTest, OversizedRequestIsNeverGrantedAndWarnsEachTime) {
    test::ConsoleCapture console;
    limiter.set_limit(10000000, 60);
    // The bucket starts with 32000, yet a request for exactly that many is refused.
    EXPECT_FALSE(limiter.check_limiter(32000));
    now += 1.0;
    EXPECT_FALSE(limiter.check_limiter(40000));
    const auto log = console.text();
    const std::string first =
        "[Warning INFO] 该次任务的文本总tokens量已经超过最大输入限制(3w tokens)";
    EXPECT_NE(log.find(first), std::string::npos);
    // Searching past the first hit proves that a second warning was printed.
    EXPECT_NE(log.find(first, log.find(first) + 1), std::string::npos) << log;
    EXPECT_NE(log.find("[Warning INFO] 该次任务将进行拆分处理，并进入下一轮任务中...."),
              std::string::npos);
}

TEST(RequestLimiterTokens, EstimateCountsMessagesNamesAndSystemText) {
    // "hello" and "user" are one token each in cl100k_base.
    const Json messages = Json::array({{{"role", "user"}, {"content", "hello"}},
                                       {{"role", "user"}, {"content", "hello"}, {"name", "user"}}});
    // 3 for the whole list, 3 for each message plus its fields, and 1 more for having a name: 3 +
    // 5 + 7 = 15.
    EXPECT_EQ(RequestLimiter::num_tokens_from_messages(messages), 3u + (3 + 2) + (3 + 3 + 1));
    EXPECT_EQ(RequestLimiter::calculate_tokens(messages, "hello"), 15u + 1);
    // An empty list costs 0, not the base 3, and a system value that is not a string adds nothing.
    EXPECT_EQ(RequestLimiter::calculate_tokens(Json::array(), nullptr), 0u);
    EXPECT_EQ(RequestLimiter::calculate_tokens(Json::array(), 42), 0u);
}
