/*
 * Sends a chat request to Cohere and reduces the reply to a RequestResult. The protocol record at
 * the end points to a free function that forwards to request_cohere, which builds the body, gets a
 * client from the factory through the CLIENT recipe and posts to the v2 chat path. The recipe
 * supplies two functions: one names the client to share, the other describes the endpoint for it.
 */
#include "ModuleFolders/LLMRequester/CohereRequester.h"

#include "ModuleFolders/LLMRequester/LLMClientFactory.h"
#include "ModuleFolders/LLMRequester/OpenaiChat.h"
#include "ModuleFolders/LLMRequester/RequesterSupport.h"

namespace lirane {

namespace {

constexpr int MAX_TOKENS = 4096;
constexpr const char* DEFAULT_URL = "https://api.cohere.com";

std::string client_key(const PlatformSettings& settings) {
    // The address enters the key as written, so an empty one and the default spelled out give
    // different key parts even though both reach the same host.
    return LLMClientFactory::cache_key({settings.text("api_url"), settings.text("api_key")});
}

// The time-out belongs to the client: the first request's value stays with it.
ApiEndpoint client_endpoint(const PlatformSettings& settings) {
    const auto url = settings.text("api_url");
    // The empty third field leaves AWS credentials unset, so requests carry the bearer key and are
    // not signed.
    return ApiEndpoint{url.empty() ? DEFAULT_URL : url,
                       {"Authorization: Bearer " + settings.text("api_key")},
                       {},
                       settings.timeout(),
                       Json::object()};
}

// Constant initialisation means the recipe is ready before any dynamic initialiser in another
// source file could read it.
constinit const ClientRecipe CLIENT{"cohere", client_key, client_endpoint};

RequestResult request(const Json& messages, const std::string& system_prompt,
                      const Json& platform_config) {
    return CohereRequester().request_cohere(messages, system_prompt, platform_config);
}

} // namespace

RequestResult CohereRequester::request_cohere(const Json& messages,
                                              const std::string& system_prompt,
                                              const Json& platform_config) const {
    return requester_support::guarded(
        platform_config, requester_support::REQUEST_FAILED, [&](const PlatformSettings& settings) {
            using namespace requester_support;
            // Cohere's v2 messages take the system prompt as a first message, like OpenAI's.
            const Json body{
                {"model", settings.model()},
                {"messages", openai_chat::messages_with_system(messages, system_prompt)},
                {"temperature", settings.number_or("temperature", 1.0)},
                {"p", settings.number_or("top_p", 1.0)},
                {"presence_penalty", settings.number_or("presence_penalty", 0.0)},
                {"frequency_penalty", settings.number_or("frequency_penalty", 0.0)},
                {"max_tokens", MAX_TOKENS},
                {"safety_mode", "NONE"}};
            const auto client = LLMClientFactory::instance().client(CLIENT, platform_config);
            const auto answer =
                client->post_json(client->versioned_path("v2", "/chat"), body, settings.timeout());
            // Only the first content part is read as the answer, and the reasoning text is left
            // empty.
            return succeeded("", required_text(answer, "/message/content/0/text"),
                             token_count(answer, "/usage/tokens/input_tokens"),
                             token_count(answer, "/usage/tokens/output_tokens"));
        });
}

constinit const VendorProtocol COHERE_PROTOCOL{
    .route = "cohere",
    .tag = "cohere",
    .api_format = "",
    .request = request,
    .client = &CLIENT,
    .prompt_flavour = PromptFlavour::STANDARD,
    .placeholder_style = PlaceholderStyle::BRACKETS,
    .thinking = ThinkingStyle::NONE,
    .model_listing = ModelListing::OPENAI_MODELS,
    .is_local = false,
};

} // namespace lirane
