#include "ModuleFolders/LLMRequester/AnthropicRequester.h"

#include "ModuleFolders/LLMRequester/LLMClientFactory.h"
#include "ModuleFolders/LLMRequester/RequesterSupport.h"

namespace lirane {

namespace {

// Claude 3 models cap their output far below the later ones.
constexpr int CLAUDE3_MAX_TOKENS = 4096;
constexpr int MAX_TOKENS = 20000;
// The service's own default of both sampling values.
constexpr double DEFAULT_SAMPLING = 1.0;

} // namespace

bool AnthropicRequester::is_claude3_model(const std::string& model) {
    for (const char* family : {"3-haiku", "3-opus", "3-sonnet"}) {
        if (model.find(family) != std::string::npos) {
            return true;
        }
    }
    return false;
}

Json AnthropicRequester::messages_body(const Json& messages, const std::string& system_prompt,
                                       const PlatformSettings& settings, int max_tokens) {
    if (!messages.is_array()) {
        throw RequestFailure("the message list is not a list");
    }
    Json body{{"messages", messages}, {"max_tokens", max_tokens}};
    // Claude models from Opus 4.1 and Sonnet 4.5 on refuse a request that sets both values,
    // and the older ones accept either alone: top_p goes alone when the user moved it and
    // left the temperature at its default, else the temperature goes alone.
    const double temperature = settings.number_or("temperature", DEFAULT_SAMPLING);
    const double top_p = settings.number_or("top_p", DEFAULT_SAMPLING);
    if (top_p != DEFAULT_SAMPLING && temperature == DEFAULT_SAMPLING) {
        body["top_p"] = top_p;
    } else {
        body["temperature"] = temperature;
    }
    // The service refuses an empty system text; no system field means the same.
    if (!system_prompt.empty()) {
        body["system"] = system_prompt;
    }
    return body;
}

RequestResult AnthropicRequester::read_answer(const Json& answer) {
    using namespace requester_support;
    return succeeded("", required_text(answer, "/content/0/text"),
                     token_count(answer, "/usage/input_tokens"),
                     token_count(answer, "/usage/output_tokens"));
}

RequestResult AnthropicRequester::request_anthropic(const Json& messages,
                                                    const std::string& system_prompt,
                                                    const Json& platform_config) const {
    return requester_support::guarded(
        platform_config, requester_support::REQUEST_FAILED, [&](const PlatformSettings& settings) {
            const auto model = settings.model();
            auto body = messages_body(messages, system_prompt, settings,
                                      is_claude3_model(model) ? CLAUDE3_MAX_TOKENS : MAX_TOKENS);
            body["model"] = model;
            const auto client = LLMClientFactory::instance().get_anthropic_client(platform_config);
            const auto answer = client->post_json(client->versioned_path("v1", "/messages"), body,
                                                  settings.timeout());
            return read_answer(answer);
        });
}

} // namespace lirane
