#include "Base/Base.h"
#include "ModuleFolders/LLMRequester/LLMRequester.h"

#include "RequesterFixture.h"

#include <filesystem>
#include <fstream>

using namespace lirane;

namespace {

constexpr const char* SECRET_KEY = "sk-live-very-secret-value-7f3a";

struct FailureTest : test::RequesterFixture {
    Json config(const std::string& tag, const std::string& model) const {
        auto config = platform(tag, model, SECRET_KEY);
        if (tag != "openai") {
            config["api_url"] = server.url();
        }
        config["request_timeout"] = 0.5;
        return config;
    }
};

// Every way a request can go wrong ends as `skip` with one error line naming the platform
// and what happened, and the key shows no more than its last four characters.
TEST_F(FailureTest, EveryFailureIsSkipWithOneClearLine) {
    struct Case {
        const char* tag;
        const char* model;
        const char* what;
    };
    const Case cases[] = {
        {"openai", "fault-429", "HTTP 429: Rate limit reached"},
        // The service's text is printed as it is, brackets included.
        {"openai", "fault-malformed", "the answer is not valid JSON: {\"choices\": [{"},
        {"openai", "fault-500", "HTTP 500: The server had an error"},
        {"openai", "fault-reset", "no answer from 127.0.0.1"},
        {"openai", "fault-slow", "timed out"},
        {"anthropic", "fault-429", "HTTP 429: Rate limit reached"},
        {"google", "gemini-fault-500", "HTTP 500: The server had an error"},
        {"cohere", "fault-malformed", "the answer is not valid JSON"},
        {"amazonbedrock", "meta.fault-429", "HTTP 429: Rate limit reached"},
        {"amazonbedrock", "anthropic.fault-reset", "no answer from 127.0.0.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + c.model);
        console.clear();
        const auto result =
            LLMRequester().sent_request(chunk_messages(), "", config(c.tag, c.model));
        EXPECT_TRUE(result.skip);
        EXPECT_FALSE(result.response_content.has_value());
        const auto text = console.text();
        EXPECT_NE(text.find("[ERROR]"), std::string::npos) << text;
        EXPECT_NE(text.find("platform '" + std::string(c.tag) + "'"), std::string::npos) << text;
        EXPECT_NE(text.find(c.what), std::string::npos) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
}

TEST_F(FailureTest, ARefusedConnectionIsSkip) {
    auto unreachable = config("openai", "gpt-4o");
    {
        test::MockModelServer closed; // a port that was free a moment ago and is free again
        unreachable["api_url"] = closed.url() + "/v1";
    }
    const auto result = LLMRequester().sent_request(chunk_messages(), "", unreachable);
    EXPECT_TRUE(result.skip);
    EXPECT_NE(console.text().find("no answer from 127.0.0.1"), std::string::npos) << console.text();
}

// Settings of the wrong type are bad input: the request fails and says which setting.
TEST_F(FailureTest, ASettingOfTheWrongTypeIsNamed) {
    auto broken = config("openai", "gpt-4o");
    broken["temperature"] = "warm";
    EXPECT_TRUE(LLMRequester().sent_request(chunk_messages(), "", broken).skip);
    EXPECT_NE(console.text().find("platform setting 'temperature' must be a number"),
              std::string::npos)
        << console.text();
    EXPECT_TRUE(LLMRequester().sent_request(Json::object(), "", config("anthropic", "m")).skip);
    EXPECT_TRUE(LLMRequester().sent_request(chunk_messages(), "", Json::array()).skip);
}

// Services sometimes quote the key they refused; the log must not pass it on, in debug mode
// neither.
TEST_F(FailureTest, KeysNeverReachTheLogInFull) {
    std::ofstream("debug.txt") << "";
    Base::reset_debug();
    auto keyed = config("openai", std::string("fault-500-") + SECRET_KEY);
    keyed["secret_key"] = "aws-secret-also-hidden-1234";
    const auto result = LLMRequester().sent_request(chunk_messages(), "", keyed);
    std::filesystem::remove("debug.txt");
    Base::reset_debug();
    EXPECT_TRUE(result.skip);
    const auto text = console.text();
    EXPECT_EQ(text.find(SECRET_KEY), std::string::npos) << text;
    EXPECT_NE(text.find("****7f3a"), std::string::npos) << text;
}

} // namespace
