/*
 * Checks the choice of route in two steps. The first test asks route_of for a name and needs no
 * server. The second sends real requests through LLMRequester to the fixture's mock server and
 * checks that each arrives at the operation of the expected vendor and comes back translated.
 */
#include "ModuleFolders/LLMRequester/LLMRequester.h"

#include "RequesterFixture.h"

using namespace lirane;

TEST(RoutingTest, PicksTheRequesterByTagAndOnlyCustomPlatformsByFormat) {
    struct Case {
        const char* tag;
        const char* format;
        const char* route;
    };
    const Case cases[] = {
        {"sakura", "OpenAI", "sakura"},
        {"LocalLLM", "Google", "LocalLLM"},
        {"cohere", "OpenAI", "cohere"},
        {"google", "OpenAI", "google"},
        {"anthropic", "OpenAI", "anthropic"},
        {"amazonbedrock", "Anthropic", "amazonbedrock"},
        {"dashscope", "OpenAI", "dashscope"},
        {"custom_platform_123456", "Anthropic", "anthropic"},
        {"custom_platform_123456", "Google", "google"},
        {"custom_platform_123456", "OpenAI", "openai"},
        // Built-in platforms ignore their stored format.
        {"openai", "Anthropic", "openai"},
        {"deepseek", "Google", "openai"},
        {"volcengine", "Anthropic", "openai"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " / " + c.format);
        // Tag and format are enough to settle the route; no model, address or key is given.
        EXPECT_EQ(LLMRequester::route_of({{"target_platform", c.tag}, {"api_format", c.format}}),
                  c.route);
    }
}

using DispatchTest = test::RequesterFixture;

// The dispatcher reaches the vendor's endpoint, not just a name: each route lands on the
// mock server's matching operation and comes back with the translated lines.
TEST_F(DispatchTest, EachRouteReachesItsVendorOperation) {
    struct Case {
        const char* tag;
        const char* model;
        const char* vendor;
    };
    // The two amazonbedrock rows differ only in the model: the "anthropic." prefix leads to the
    // invoke operation, the "meta." one to converse.
    const Case cases[] = {{"openai", "gpt-4o", "openai"},
                          {"custom_platform_000001", "claude-3-5-sonnet", "anthropic"},
                          {"google", "gemini-2.0-flash", "gemini"},
                          {"cohere", "command-r", "cohere"},
                          {"amazonbedrock", "meta.llama3-70b-instruct", "bedrock-converse"},
                          {"amazonbedrock", "anthropic.claude-3-haiku", "bedrock-invoke"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        auto config = platform(c.tag, c.model);
        // Set for every row, but it only steers the custom platform, which would otherwise take
        // the default route with the fixture's "OpenAI" format. The built-in tags must reach their
        // own vendor in spite of it.
        config["api_format"] = "Anthropic";
        if (std::string(c.vendor) != "openai") {
            config["api_url"] = server.url(); // these services' clients add the version
        }
        // One server serves all rows, so its count keeps growing; the difference of exactly one
        // shows that the chunk took a single request.
        const auto before = server.request_count();
        const auto result = LLMRequester().sent_request(chunk_messages(), "system", config);
        ASSERT_FALSE(result.skip) << console.text();
        EXPECT_EQ(result.response_content, expected_answer());
        EXPECT_GT(result.prompt_tokens, 0);
        EXPECT_GT(result.completion_tokens, 0);
        EXPECT_EQ(server.request_count(), before + 1);
        // Requests are looked up by vendor operation, so a target found here shows where the
        // request landed.
        EXPECT_FALSE(server.last_request(c.vendor).target.empty());
    }
}
