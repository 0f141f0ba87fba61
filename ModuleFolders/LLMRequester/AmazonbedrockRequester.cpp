/*
 * Sends a request to Amazon Bedrock in one of two ways, chosen by whether the model name contains
 * "anthropic". Both run inside requester_support::guarded, get a client from the shared
 * LLMClientFactory, post a JSON body to a path that names the model, and take the text and token
 * counts from the answer. The Anthropic way borrows its body and answer handling from
 * AnthropicRequester, while the other builds the Converse shape here. The protocol constant at the
 * end makes this available under its route name.
 */
#include "ModuleFolders/LLMRequester/AmazonbedrockRequester.h"

#include "ModuleFolders/LLMRequester/AnthropicRequester.h"
#include "ModuleFolders/LLMRequester/LLMClientFactory.h"
#include "ModuleFolders/LLMRequester/RequesterSupport.h"
#include "ModuleFolders/LLMRequester/SigV4Signer.h"

namespace lirane {

namespace {

constexpr int CLAUDE3_MAX_TOKENS = 4096;
constexpr int BEDROCK_CLAUDE_MAX_TOKENS = 8192;
constexpr int CONVERSE_MAX_TOKENS = 4096;
constexpr const char* BEDROCK_ANTHROPIC_VERSION = "bedrock-2023-05-31";
// Bedrock has no wait for the Converse operation of its own; this only guards against a
// connection that never answers.
constexpr std::chrono::minutes CONVERSE_TIMEOUT{10};
// Bedrock signs requests of its runtime endpoint under this service name.
constexpr const char* SIGNING_NAME = "bedrock";

// The address of Bedrock in the region; `api_url`, when set, replaces it (a private
// endpoint, or the mock server in tests).
std::string service_url(const PlatformSettings& settings) {
    const auto url = settings.text("api_url");
    return url.empty() ? "https://bedrock-runtime." + settings.text("region") + ".amazonaws.com"
                       : url;
}

// Covers each setting that client_endpoint reads, so a changed region, key or address gives a
// different cache key. A setting added there belongs here too, or a client with the old value
// could be reused.
std::string client_key(const PlatformSettings& settings) {
    return LLMClientFactory::cache_key({settings.text("region"), settings.text("access_key"),
                                        settings.text("secret_key"), service_url(settings)});
}

// The region goes into the credentials even when api_url replaces the address, because the
// signature depends on it.
ApiEndpoint client_endpoint(const PlatformSettings& settings) {
    return ApiEndpoint{service_url(settings),
                       {},
                       AwsCredentials{settings.text("access_key"), settings.text("secret_key"),
                                      settings.text("region"), SIGNING_NAME},
                       {},
                       Json::object()};
}

// Anthropic models and the Converse operation are reached through clients of two kinds,
// bound to the same region and keys.
constinit const ClientRecipe ANTHROPIC_CLIENT{"anthropic_bedrock", client_key, client_endpoint};
// Shares both functions with ANTHROPIC_CLIENT; the name alone tells the two recipes apart.
constinit const ClientRecipe RUNTIME_CLIENT{"bedrock_runtime", client_key, client_endpoint};

// An empty name is refused here, before anything is posted. The name is encoded because model
// names can hold characters such as a colon, which must not go into the signed path as they are.
std::string model_path(const std::string& model, const char* operation) {
    if (model.empty()) {
        throw RequestFailure("no model is set");
    }
    return "/model/" + SigV4Signer::uri_encode(model) + "/" + operation;
}

Json converse_body(const Json& messages, const std::string& system_prompt,
                   const PlatformSettings& settings) {
    if (!messages.is_array()) {
        throw RequestFailure("the message list is not a list");
    }
    Json sent = Json::array();
    for (const auto& message : messages) {
        // Converse takes content as a list of blocks, so {"role": "user", "content": "Hi"} becomes
        // {"role": "user", "content": [{"text": "Hi"}]}. A message without a role or content makes
        // at() throw.
        sent.push_back({{"role", message.at("role")},
                        {"content", Json::array({{{"text", message.at("content")}}})}});
    }
    // Converse wants the conversation to end with the user; the pre-reply is answered by a
    // neutral request to go on.
    if (!sent.empty() && sent.back()["role"] == "assistant") {
        sent.push_back({{"role", "user"}, {"content", Json::array({{{"text", "continue"}}})}});
    }
    Json inference{{"maxTokens", CONVERSE_MAX_TOKENS}};
    // Temperature and top_p are sent independently and only when they are set; otherwise the field
    // is left out and the service applies its own default.
    if (const auto temperature = settings.number("temperature")) {
        inference["temperature"] = *temperature;
    }
    if (const auto top_p = settings.number("top_p")) {
        inference["topP"] = *top_p;
    }
    return Json{{"system", Json::array({{{"text", system_prompt}}})},
                {"messages", std::move(sent)},
                {"inferenceConfig", std::move(inference)}};
}

RequestResult request_anthropic_model(const Json& messages, const std::string& system_prompt,
                                      const Json& platform_config) {
    return requester_support::guarded(
        platform_config, requester_support::TRANSLATION_FAILED,
        [&](const PlatformSettings& settings) {
            const auto model = settings.model();
            // The limit follows the name: one with "3-haiku" gets 4096 tokens, while one with
            // "3-5-sonnet" matches none of the Claude 3 families and gets 8192.
            auto body = AnthropicRequester::messages_body(
                messages, system_prompt, settings,
                AnthropicRequester::is_claude3_model(model) ? CLAUDE3_MAX_TOKENS
                                                            : BEDROCK_CLAUDE_MAX_TOKENS);
            // Bedrock takes the API version in the body, where the direct service takes it as a
            // header. The model is named in the path, so the body gets no "model" member.
            body["anthropic_version"] = BEDROCK_ANTHROPIC_VERSION;
            const auto client =
                LLMClientFactory::instance().client(ANTHROPIC_CLIENT, platform_config);
            return AnthropicRequester::read_answer(
                client->post_json(model_path(model, "invoke"), body, settings.timeout()));
        });
}

RequestResult request_converse(const Json& messages, const std::string& system_prompt,
                               const Json& platform_config) {
    return requester_support::guarded(
        platform_config, requester_support::REQUEST_FAILED, [&](const PlatformSettings& settings) {
            using namespace requester_support;
            const auto client =
                LLMClientFactory::instance().client(RUNTIME_CLIENT, platform_config);
            const auto answer = client->post_json(model_path(settings.model(), "converse"),
                                                  converse_body(messages, system_prompt, settings),
                                                  CONVERSE_TIMEOUT);
            // The paths are JSON pointers, and only the first content block is read. The token
            // fields are spelled differently from those in the Messages API, so
            // AnthropicRequester::read_answer does not fit here.
            return succeeded("", required_text(answer, "/output/message/content/0/text"),
                             token_count(answer, "/usage/inputTokens"),
                             token_count(answer, "/usage/outputTokens"));
        });
}

// A free function that the protocol constant can point to; the requester holds no state, so a
// temporary one does.
RequestResult request(const Json& messages, const std::string& system_prompt,
                      const Json& platform_config) {
    return AmazonbedrockRequester().request_amazonbedrock(messages, system_prompt, platform_config);
}

} // namespace

RequestResult AmazonbedrockRequester::request_amazonbedrock(const Json& messages,
                                                            const std::string& system_prompt,
                                                            const Json& platform_config) const {
    // This choice runs outside guarded, so a config that is not an object must not throw here.
    // Such a config, like a missing name or one that is not a string, goes the Converse way, where
    // guarded receives it.
    const auto model =
        platform_config.is_object() ? platform_config.find("model_name") : platform_config.end();
    // The word may stand anywhere in the name, so one with a region prefix, such as
    // "us.anthropic.claude", matches too.
    if (model != platform_config.end() && model->is_string() &&
        model->get<std::string>().find("anthropic") != std::string::npos) {
        return request_anthropic_model(messages, system_prompt, platform_config);
    }
    return request_converse(messages, system_prompt, platform_config);
}

// Initialised at compile time, so it is ready before any dynamic initialiser in another source
// file could use it. It names the Converse client; request_anthropic_model picks its own.
constinit const VendorProtocol AMAZON_BEDROCK_PROTOCOL{
    .route = "amazonbedrock",
    .tag = "amazonbedrock",
    .api_format = "",
    .request = request,
    .client = &RUNTIME_CLIENT,
    .prompt_flavour = PromptFlavour::STANDARD,
    .placeholder_style = PlaceholderStyle::BRACKETS,
    .thinking = ThinkingStyle::NONE,
    .model_listing = ModelListing::OPENAI_MODELS,
    .is_local = false,
};

} // namespace lirane
