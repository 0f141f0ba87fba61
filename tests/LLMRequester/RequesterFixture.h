#pragma once

#include "MockAnswer.h"

#include "Base/Json.h"
#include "ConsoleCapture.h"
#include "MockModelServer.h"

#include <gtest/gtest.h>

#include <string>

namespace lirane::test {

// A mock model server of its own for each test, and the pieces of a request to it.
struct RequesterFixture : ::testing::Test {
    MockModelServer server;
    ConsoleCapture console;

    // A `platform_config` as the task configuration builds it, pointed at the mock server.
    Json platform(const std::string& tag, const std::string& model,
                  const std::string& key = "sk-test-key-000000000001") const {
        return {{"target_platform", tag},
                {"api_url", server.url() + "/v1"},
                {"api_key", key},
                {"api_format", "OpenAI"},
                {"model_name", model},
                {"region", "us-east-1"},
                {"access_key", "AKIDMOCKACCESSKEY01"},
                {"secret_key", server.options().aws_secret_key},
                {"request_timeout", 10}};
    }

    static Json chunk_messages() {
        return Json::array(
            {{{"role", "user"},
              {"content", "Translate:\n<textarea>\n1.こんにちは\n2.さようなら\n</textarea>"}}});
    }
    // The few-shot form: the conversation ends with the assistant's pre-reply.
    static Json messages_with_pre_reply() {
        auto messages = chunk_messages();
        messages.push_back({{"role", "assistant"}, {"content", "I will translate:"}});
        return messages;
    }
    static std::string expected_answer() {
        return "<textarea>\n1." + pseudo_translate("こんにちは") + "\n2." +
               pseudo_translate("さようなら") + "\n</textarea>";
    }
};

} // namespace lirane::test
