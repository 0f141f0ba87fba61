/*
 * Checks the requests sent on the OpenAI-compatible routes (default, dashscope, LocalLLM and
 * sakura) and how their answers are read back. A test builds a platform configuration, sends one
 * chunk through LLMRequester to the fixture's mock server, and then compares the JSON body the
 * server recorded. The last two tests also look at the result handed to the caller. The model name
 * matters as well as the platform tag: it decides about the pre-reply, and it makes the mock
 * choose a form of answer.
 */
#include "ModuleFolders/LLMRequester/LLMRequester.h"

#include "RequesterFixture.h"

using namespace lirane;

namespace {

struct OpenaiRequestersTest : test::RequesterFixture {
    // Sends one chunk and returns the body the server received.
    Json sent_body(const Json& config, const Json& messages = chunk_messages()) {
        const auto result = LLMRequester().sent_request(messages, "SYSTEM", config);
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns one.
        EXPECT_FALSE(result.skip) << console.text();
        return server.last_request("openai").body;
    }
    // Gives the keys in the order the body holds them, and the tests compare vectors, so the order
    // counts too: "model" is expected ahead of "messages", which is not alphabetical.
    static std::vector<std::string> keys_of(const Json& body) {
        std::vector<std::string> keys;
        for (const auto& item : body.items()) {
            keys.push_back(item.key());
        }
        return keys;
    }
};

using Keys = std::vector<std::string>;

} // namespace

// Neutral sampling values are left out, so services that reject some fields work unchanged.
TEST_F(OpenaiRequestersTest, SendsOnlyTheFieldsEachRouteTakes) {
    // A thinking depth is set although the switch is off, so the lists below also show that the
    // depth alone adds no field.
    auto neutral = [&](const char* tag) {
        auto config = platform(tag, "model-x");
        config.update({{"temperature", 1.0},
                       {"top_p", 1.0},
                       {"presence_penalty", 0},
                       {"frequency_penalty", 0},
                       {"think_switch", false},
                       {"think_depth", "high"}});
        return config;
    };
    EXPECT_EQ(keys_of(sent_body(neutral("openai"))), (Keys{"model", "messages", "stream"}));
    EXPECT_EQ(keys_of(sent_body(neutral("dashscope"))), (Keys{"model", "messages", "stream"}));
    EXPECT_EQ(keys_of(sent_body(neutral("LocalLLM"))), (Keys{"model", "messages"}));

    // Overrides just the four sampling values of the neutral settings; thinking stays off, so no
    // thinking field is expected here either.
    auto tuned = [&](const char* tag) {
        auto config = neutral(tag);
        config.update({{"temperature", 0.7},
                       {"top_p", 0.9},
                       {"presence_penalty", 0.5},
                       {"frequency_penalty", 0.2}});
        return config;
    };
    EXPECT_EQ(keys_of(sent_body(tuned("openai"))),
              (Keys{"model", "messages", "stream", "temperature", "top_p", "presence_penalty",
                    "frequency_penalty"}));
    // Local servers get no presence penalty.
    EXPECT_EQ(keys_of(sent_body(tuned("LocalLLM"))),
              (Keys{"model", "messages", "temperature", "top_p", "frequency_penalty"}));
}

TEST_F(OpenaiRequestersTest, SystemPromptGoesFirstAndTheCallersListStaysAsItWas) {
    const auto messages = chunk_messages();
    const auto body = sent_body(platform("openai", "gpt-4o"), messages);
    // Ends the test on a wrong size, since the lines below index both entries.
    ASSERT_EQ(body["messages"].size(), 2u);
    EXPECT_EQ(body["messages"][0], Json({{"role", "system"}, {"content", "SYSTEM"}}));
    EXPECT_EQ(body["messages"][1], messages[0]);
    EXPECT_EQ(messages, chunk_messages());
}

TEST_F(OpenaiRequestersTest, ThinkingIsAskedForInEachRoutesOwnWay) {
    auto thinking = [&](const char* tag) {
        auto config = platform(tag, "model-x");
        config.update({{"think_switch", true}, {"think_depth", "high"}});
        return config;
    };
    const auto openai = sent_body(thinking("openai"));
    EXPECT_EQ(openai["reasoning_effort"], "high");
    EXPECT_FALSE(openai.contains("enable_thinking"));
    for (const char* tag : {"dashscope", "LocalLLM"}) {
        const auto body = sent_body(thinking(tag));
        // The expected value is the JSON string "true"; a JSON boolean would not compare equal to
        // it.
        EXPECT_EQ(body["enable_thinking"], "true") << tag;
        EXPECT_FALSE(body.contains("reasoning_effort")) << tag;
    }
}

TEST_F(OpenaiRequestersTest, ExtraBodyFieldsJoinTheTopLevelOnTheDefaultRouteOnly) {
    auto config = platform("custom_platform_424242", "router/model");
    config["extra_body"] = Json::parse(R"({"provider": {"order": ["DeepInfra"]}})");
    EXPECT_EQ(sent_body(config)["provider"], Json::parse(R"({"order": ["DeepInfra"]})"));
    // Only the tag changes and extra_body stays in the settings, so the route alone accounts for
    // the missing field.
    config["target_platform"] = "dashscope";
    EXPECT_FALSE(sent_body(config).contains("provider"));
}

TEST_F(OpenaiRequestersTest, DeepSeekModelsDoNotGetTheAssistantPreReply) {
    // Both requests use the "openai" tag, so the model name makes the difference. With the
    // pre-reply left out, the user's chunk is the last message again.
    const auto deepseek = sent_body(platform("openai", "DeepSeek-V3"), messages_with_pre_reply());
    EXPECT_EQ(deepseek["messages"].back()["role"], "user");
    const auto gpt = sent_body(platform("openai", "gpt-4o"), messages_with_pre_reply());
    EXPECT_EQ(gpt["messages"].back()["role"], "assistant");
}

TEST_F(OpenaiRequestersTest, SakuraGetsFixedSamplingAndItsAnswerIsWrapped) {
    const auto result =
        LLMRequester().sent_request(chunk_messages(), "", platform("sakura", "sakura-14b"));
    ASSERT_FALSE(result.skip) << console.text();
    const auto request = server.last_request("openai");
    EXPECT_EQ(request.target,
              "/v1/chat/completions?do_sample=true&num_beams=1&repetition_penalty=1.0");
    EXPECT_EQ(request.body["temperature"], 0.1);
    EXPECT_EQ(request.body["top_p"], 0.3);
    // Sent even though zero is neutral; the other routes leave such a value out.
    EXPECT_EQ(request.body["frequency_penalty"], 0.0);
    EXPECT_EQ(request.body["max_tokens"], 512);
    EXPECT_FALSE(request.body.contains("stream"));
    // The mock's answer already carries its own textarea tags, so the wrapping yields two nested
    // pairs.
    EXPECT_EQ(result.response_content, "<textarea>\n" + expected_answer() + "\n</textarea>");
    EXPECT_EQ(result.response_think, "");
}

TEST_F(OpenaiRequestersTest, ReadsReasoningFromThinkTagsOrTheReasoningField) {
    struct Case {
        const char* model;
        const char* think;
        std::string answer;
        bool counted;
    };
    // With tags, the newlines around the reasoning stay in the think text and the one after the
    // closing tag stays in the answer. With the separate field, the answer is untouched. Without
    // usage data the request still succeeds, but its token counts are not above zero.
    const Case cases[] = {
        // Appended, not "\n" + text: GCC 12 takes the inlined insert at the front of a
        // temporary for an overlapping copy (a false -Wrestrict warning in release builds).
        {"think-tags", "\nmock reasoning\nsecond thought\n",
         std::string("\n").append(expected_answer()), true},
        {"reasoning-field", "mock reasoning", expected_answer(), true},
        {"no-usage", "", expected_answer(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        const auto result =
            LLMRequester().sent_request(chunk_messages(), "", platform("openai", c.model));
        ASSERT_FALSE(result.skip) << console.text();
        EXPECT_EQ(result.response_think, c.think);
        EXPECT_EQ(result.response_content, c.answer);
        // Comparing two booleans checks both directions: counts must be positive when usage was
        // sent and must not be when it was not.
        EXPECT_EQ(result.prompt_tokens > 0, c.counted);
        EXPECT_EQ(result.completion_tokens > 0, c.counted);
    }
}
