/*
 * Sends requests through LLMRequester to a mock server and checks, vendor by vendor, both the body
 * that arrived and the RequestResult that came back. Each test goes through send, which points a
 * platform config at the mock server and lets the test change fields. It then reads back the last
 * request the server recorded under a vendor name such as "bedrock-invoke". That name shows which
 * protocol the tag and model led to, so a wrong route fails as well as a wrong field.
 */
#include "ModuleFolders/LLMRequester/LLMRequester.h"

#include "RequesterFixture.h"

#include <tuple>

using namespace lirane;

namespace {

struct VendorRequestersTest : test::RequesterFixture {
    // changes is merged last, so a test can override whatever was set before it, even api_url. The
    // default empty object leaves the platform config as it is, apart from the mock address.
    RequestResult send(const std::string& tag, const std::string& model,
                       const Json& messages = chunk_messages(), Json changes = Json::object()) {
        auto config = platform(tag, model);
        config["api_url"] = server.url();
        config.update(changes);
        return LLMRequester().sent_request(messages, "SYSTEM", config);
    }
};

} // namespace

// "claude-3-5-sonnet" contains "5-sonnet", not "3-sonnet": it is no Claude 3 model.
TEST_F(VendorRequestersTest, AnthropicLimitsOutputByModelFamilyAndRoute) {
    struct Case {
        const char* tag;
        const char* model;
        const char* vendor;
        int max_tokens;
    };
    // Both family and route count. claude-3-5-sonnet gets 20000 on the direct route and its dated
    // form 8192 on Bedrock, while the two Claude 3 models get 4096 on either.
    const Case cases[] = {
        {"anthropic", "claude-3-sonnet", "anthropic", 4096},
        {"anthropic", "claude-3-5-sonnet", "anthropic", 20000},
        {"amazonbedrock", "anthropic.claude-3-haiku", "bedrock-invoke", 4096},
        {"amazonbedrock", "anthropic.claude-3-5-sonnet-20240620-v1:0", "bedrock-invoke", 8192},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        const auto result = send(c.tag, c.model);
        // A skipped request ends the test here, since the body checks below only mean something
        // for a request that went through. The console text gives the reason.
        ASSERT_FALSE(result.skip) << console.text();
        EXPECT_EQ(result.response_content, expected_answer());
        const auto body = server.last_request(c.vendor).body;
        EXPECT_EQ(body["max_tokens"], c.max_tokens);
        EXPECT_EQ(body["system"], "SYSTEM");
        EXPECT_EQ(body["temperature"], 1.0);
        EXPECT_FALSE(body.contains("top_p"));
    }
    // Requests are recorded per vendor, so the last anthropic one can still be read after the
    // Bedrock calls that followed it.
    EXPECT_EQ(server.last_request("anthropic").headers["x-api-key"], "sk-test-key-000000000001");
    EXPECT_EQ(server.last_request("bedrock-invoke").body["anthropic_version"],
              "bedrock-2023-05-31");
}

// The service refuses both values at once for its newer models (the mock refuses it always).
TEST_F(VendorRequestersTest, ClaudeGetsOneSamplingValueNeverBoth) {
    struct Case {
        double temperature;
        double top_p;
        const char* sent; // the one value sent
        double value;
    };
    // Temperature wins unless it stands at 1.0 while top_p does not: 0.3 with 0.8 sends
    // temperature 0.3, but 1.0 with 0.8 sends top_p 0.8.
    const Case cases[] = {
        {1.0, 1.0, "temperature", 1.0}, // both at their defaults
        {0.3, 1.0, "temperature", 0.3},
        {1.0, 0.8, "top_p", 0.8}, // only top_p moved
        {0.3, 0.8, "temperature", 0.3},
    };
    for (const auto& c : cases) {
        // Both routes build their own body, so each case is sent once directly and once through
        // Bedrock.
        for (const auto& [tag, model, vendor] :
             {std::tuple{"anthropic", "claude-sonnet-4-5", "anthropic"},
              std::tuple{"amazonbedrock", "us.anthropic.claude-sonnet-4-5-v1:0",
                         "bedrock-invoke"}}) {
            SCOPED_TRACE(std::string(tag) + " " + std::to_string(c.temperature) + " " +
                         std::to_string(c.top_p));
            const auto result = send(tag, model, chunk_messages(),
                                     {{"temperature", c.temperature}, {"top_p", c.top_p}});
            ASSERT_FALSE(result.skip) << console.text();
            const auto body = server.last_request(vendor).body;
            // The body is const, where operator[] on a missing key is undefined. value() gives
            // null instead, and a wrong choice then fails the comparison.
            EXPECT_EQ(body.value(c.sent, Json()), c.value);
            // The two bools add up to the number of fields present, so sending neither (0) fails
            // just like sending both (2).
            EXPECT_EQ(body.contains("temperature") + body.contains("top_p"), 1);
        }
    }
}

// On the same platform tag, this Llama model is recorded as bedrock-converse, whereas the Claude
// models above are recorded as bedrock-invoke.
TEST_F(VendorRequestersTest, ConverseAnswersAPreReplyWithContinue) {
    const auto result = send("amazonbedrock", "meta.llama3-70b-instruct", messages_with_pre_reply(),
                             {{"temperature", 0.5}});
    ASSERT_FALSE(result.skip) << console.text();
    EXPECT_EQ(result.response_content, expected_answer());
    const auto body = server.last_request("bedrock-converse").body;
    EXPECT_EQ(body["system"], Json::parse(R"([{"text": "SYSTEM"}])"));
    // The pre-reply would leave the model's own turn at the end, so a user turn is added after it.
    // The count of three includes that turn but not the system prompt, which has its own field.
    EXPECT_EQ(body["messages"].back(),
              Json::parse(R"({"role": "user", "content": [{"text": "continue"}]})"));
    EXPECT_EQ(body["messages"].size(), 3u);
    // The whole object is compared, so an extra sampling field next to the temperature would fail
    // too.
    EXPECT_EQ(body["inferenceConfig"], Json::parse(R"({"maxTokens": 4096, "temperature": 0.5})"));
}

// The mock server checks the signature with its own copy of the secret.
TEST_F(VendorRequestersTest, BedrockRequestsSignedWithTheWrongSecretAreRefused) {
    const auto result = send("amazonbedrock", "meta.llama3-70b-instruct", chunk_messages(),
                             {{"secret_key", "not-the-right-secret-key-9999"}});
    // A refusal comes back as a skipped result, and the console shows the status code followed by
    // the service's own message.
    EXPECT_TRUE(result.skip);
    EXPECT_NE(console.text().find("HTTP 403: The request signature we calculated"),
              std::string::npos)
        << console.text();
}

TEST_F(VendorRequestersTest, GeminiLimitsOutputByModelAndSplitsThoughtsFromTheAnswer) {
    // With no thinking asked for, thinkingConfig must be missing altogether, not sent with zero
    // values, and response_think stays empty.
    const auto plain = send("google", "gemini-2.0-flash");
    ASSERT_FALSE(plain.skip) << console.text();
    auto body = server.last_request("gemini").body;
    EXPECT_EQ(body["generationConfig"]["maxOutputTokens"], 8192);
    EXPECT_FALSE(body["generationConfig"].contains("thinkingConfig"));
    EXPECT_EQ(body["systemInstruction"]["parts"][0]["text"], "SYSTEM");
    EXPECT_EQ(body["safetySettings"].size(), 4u);
    EXPECT_EQ(plain.response_think, "");

    // The keys of extra_body land at the top level of the request, so labels is looked up next to
    // contents and not inside generationConfig.
    const auto thinking = send("google", "gemini-2.5-flash", messages_with_pre_reply(),
                               {{"think_switch", true},
                                {"thinking_budget", -1},
                                {"extra_body", {{"labels", {{"team", "x"}}}}}});
    ASSERT_FALSE(thinking.skip) << console.text();
    body = server.last_request("gemini").body;
    EXPECT_EQ(body["generationConfig"]["maxOutputTokens"], 65536);
    EXPECT_EQ(body["generationConfig"]["thinkingConfig"],
              Json::parse(R"({"includeThoughts": true, "thinkingBudget": -1})"));
    // Unlike in the Converse test, the pre-reply stays the last turn here, under the role "model",
    // and no "continue" follows it.
    EXPECT_EQ(body["contents"].back()["role"], "model");
    EXPECT_EQ(body["labels"]["team"], "x");
    EXPECT_EQ(thinking.response_think, "mock thought");
    EXPECT_EQ(thinking.response_content, expected_answer());
}

// A blocked Gemini answer is an answer without text, not a failed request.
TEST_F(VendorRequestersTest, BlockedGeminiAnswerHasNoText) {
    const auto result = send("google", "gemini-fault-blocked");
    EXPECT_FALSE(result.skip);
    // An optional without a value tells "no text" apart from an empty answer, while skip stays
    // false.
    EXPECT_FALSE(result.response_content.has_value());
}

TEST_F(VendorRequestersTest, CohereSendsItsSamplingFieldsAndReadsItsUsage) {
    const auto result = send("cohere", "command-r", chunk_messages(), {{"top_p", 0.8}});
    ASSERT_FALSE(result.skip) << console.text();
    EXPECT_EQ(result.response_content, expected_answer());
    EXPECT_GT(result.prompt_tokens, 0);
    const auto body = server.last_request("cohere").body;
    EXPECT_EQ(body["messages"][0], Json({{"role", "system"}, {"content", "SYSTEM"}}));
    // top_p travels under the name p, and together with the temperature: the rule of one sampling
    // value holds for Claude, not here.
    EXPECT_EQ(body["p"], 0.8);
    EXPECT_EQ(body["temperature"], 1.0);
    EXPECT_EQ(body["presence_penalty"], 0.0);
    EXPECT_EQ(body["max_tokens"], 4096);
    EXPECT_EQ(body["safety_mode"], "NONE");
}
