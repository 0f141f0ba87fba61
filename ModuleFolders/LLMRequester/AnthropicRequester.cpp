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
constexpr const char* DEFAULT_URL = "https://api.anthropic.com";
constexpr const char* API_VERSION = "2023-06-01";

std::string client_key(const PlatformSettings& settings) {
    return LLMClientFactory::cache_key(
        {settings.text("api_url", DEFAULT_URL), settings.text("api_key")});
}

ApiEndpoint client_endpoint(const PlatformSettings& settings) {
    const auto url = settings.text("api_url", DEFAULT_URL);
    return ApiEndpoint{url.empty() ? DEFAULT_URL : url,
                       {"x-api-key: " + settings.text("api_key"),
                        std::string("anthropic-version: ") + API_VERSION},
                       {},
                       {},
                       Json::object()};
}

constinit const ClientRecipe CLIENT{"anthropic", client_key, client_endpoint};

RequestResult request(const Json& messages, const std::string& system_prompt,
                      const Json& platform_config) {
    return AnthropicRequester().request_anthropic(messages, system_prompt, platform_config);
}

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
            const auto client = LLMClientFactory::instance().client(CLIENT, platform_config);
            const auto answer = client->post_json(client->versioned_path("v1", "/messages"), body,
                                                  settings.timeout());
            return read_answer(answer);
        });
}

// The Messages API has no model listing of the OpenAI shape; the browser tries it anyway,
// and the user types the model when it fails.
constinit const VendorProtocol ANTHROPIC_PROTOCOL{
    .route = "anthropic",
    .tag = "anthropic",
    .api_format = "Anthropic",
    .request = request,
    .client = &CLIENT,
    .prompt_flavour = PromptFlavour::STANDARD,
    .placeholder_style = PlaceholderStyle::BRACKETS,
    .thinking = ThinkingStyle::NONE,
    .model_listing = ModelListing::OPENAI_MODELS,
    .is_local = false,
};

} // namespace lirane
