/*
 * Sends a chat completion to a local server and reads its answer. The protocol record at the end
 * leads to the free `request` function, which calls the requester's method. That method does its
 * work inside `guarded`, so an exception from reading settings, sending or parsing becomes a
 * `skip` result.
 */
#include "ModuleFolders/LLMRequester/LocalLLMRequester.h"

#include "ModuleFolders/LLMRequester/LLMClientFactory.h"
#include "ModuleFolders/LLMRequester/OpenaiChat.h"
#include "ModuleFolders/LLMRequester/RequesterSupport.h"

namespace lirane {

namespace {

std::string local_cache_key(const PlatformSettings& settings) {
    return openai_chat::bearer_cache_key(settings, openai_chat::LOCAL_EMPTY_KEY);
}

ApiEndpoint local_endpoint(const PlatformSettings& settings) {
    return openai_chat::bearer_endpoint(settings, openai_chat::LOCAL_EMPTY_KEY);
}

// A client of its own kind, so the same address used as an OpenAI-compatible platform gets
// another client.
constinit const ClientRecipe LOCAL_CLIENT{"local", local_cache_key, local_endpoint};

RequestResult request(const Json& messages, const std::string& system_prompt,
                      const Json& platform_config) {
    return LocalLLMRequester().request_LocalLLM(messages, system_prompt, platform_config);
}

} // namespace

RequestResult LocalLLMRequester::request_LocalLLM(const Json& messages,
                                                  const std::string& system_prompt,
                                                  const Json& platform_config) const {
    return requester_support::guarded(
        platform_config, requester_support::REQUEST_FAILED, [&](const PlatformSettings& settings) {
            // llama.cpp-style servers know neither `stream: false` nor presence penalties.
            Json body{{"model", settings.model()},
                      {"messages", openai_chat::messages_with_system(messages, system_prompt)}};
            // The last argument is the value that counts as not set. A temperature of 0.7 is sent,
            // while 1.0 or an absent one leaves the field out.
            openai_chat::put_unless_default(body, settings, "temperature", 1.0);
            openai_chat::put_unless_default(body, settings, "top_p", 1.0);
            openai_chat::put_unless_default(body, settings, "frequency_penalty", 0.0);
            openai_chat::put_thinking(body, settings, LOCAL_LLM_PROTOCOL.thinking);
            // The body is built first, so a sampling setting of the wrong type throws before a
            // client is looked up or created.
            const auto client = LLMClientFactory::instance().client(LOCAL_CLIENT, platform_config);
            return openai_chat::read_answer(openai_chat::send(*client, body, settings));
        });
}

constinit const VendorProtocol LOCAL_LLM_PROTOCOL{
    .route = "LocalLLM",
    .tag = "LocalLLM",
    .api_format = "",
    .request = request,
    .client = &LOCAL_CLIENT,
    .prompt_flavour = PromptFlavour::LOCAL,
    .placeholder_style = PlaceholderStyle::BRACKETS,
    .thinking = ThinkingStyle::ENABLE_THINKING,
    .model_listing = ModelListing::OPENAI_MODELS,
    .is_local = true,
};

} // namespace lirane
