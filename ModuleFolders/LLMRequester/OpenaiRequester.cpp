/*
 * Sends a chat completion to an OpenAI-compatible service. The protocol record's `request` entry
 * leads to the requester's method, which prepares the message list, adds the sampling and thinking
 * fields, merges the user's extra fields last, and sends the body through the shared client. All
 * of this runs inside `guarded`, so failures come back as a `skip` result.
 */
#include "ModuleFolders/LLMRequester/OpenaiRequester.h"

#include "ModuleFolders/LLMRequester/LLMClientFactory.h"
#include "ModuleFolders/LLMRequester/OpenaiChat.h"
#include "ModuleFolders/LLMRequester/RequesterSupport.h"

#include <algorithm>

namespace lirane {

namespace {

// DeepSeek models reject a conversation that ends with the assistant's pre-reply.
bool drops_final_assistant(const std::string& model, const Json& messages) {
    // Lowercasing a copy makes the name test ignore case, so "DeepSeek-R1" matches too.
    // `std::tolower` is undefined for negative values, hence the unsigned parameter.
    auto lowered = model;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The emptiness test must stay before `back()`, which needs an element. Any last role other
    // than "user" counts, and so does a message without a role.
    return lowered.find("deepseek") != std::string::npos && !messages.empty() &&
           messages.back().value("role", "") != "user";
}

std::string openai_cache_key(const PlatformSettings& settings) {
    return openai_chat::bearer_cache_key(settings, "");
}

ApiEndpoint openai_endpoint(const PlatformSettings& settings) {
    return openai_chat::bearer_endpoint(settings, "");
}

// The protocol record stores a plain function, so this one wraps the member function; a requester
// has no state and can be made for each call.
RequestResult request(const Json& messages, const std::string& system_prompt,
                      const Json& platform_config) {
    return OpenaiRequester().request_openai(messages, system_prompt, platform_config);
}

} // namespace

RequestResult OpenaiRequester::request_openai(const Json& messages,
                                              const std::string& system_prompt,
                                              const Json& platform_config) const {
    return requester_support::guarded(
        platform_config, requester_support::REQUEST_FAILED, [&](const PlatformSettings& settings) {
            auto sent = openai_chat::messages_with_system(messages, system_prompt);
            // Must come before the list is moved into the body. At most one message is removed,
            // even if the one before it is not from the user either.
            if (drops_final_assistant(settings.model(), sent)) {
                sent.erase(sent.size() - 1);
            }
            Json body{
                {"model", settings.model()}, {"messages", std::move(sent)}, {"stream", false}};
            openai_chat::put_unless_default(body, settings, "temperature", 1.0);
            openai_chat::put_unless_default(body, settings, "top_p", 1.0);
            openai_chat::put_unless_default(body, settings, "presence_penalty", 0.0);
            openai_chat::put_unless_default(body, settings, "frequency_penalty", 0.0);
            openai_chat::put_thinking(body, settings, OPENAI_PROTOCOL.thinking);
            // Comes after the other fields so that `extra_body` wins: {"temperature": 0.2} there
            // replaces a configured 0.7. Merging is by top-level key, so a nested object is
            // replaced whole. Without the setting nothing changes.
            body.update(settings.extra_body());
            const auto client = LLMClientFactory::instance().client(OPENAI_CLIENT, platform_config);
            return openai_chat::read_answer(openai_chat::send(*client, body, settings));
        });
}

// The extern declaration in the header gives this const object external linkage; without it the
// name would be local to this file. Constant initialisation makes it ready before any start-up
// code runs.
constinit const ClientRecipe OPENAI_CLIENT{"openai", openai_cache_key, openai_endpoint};

constinit const VendorProtocol OPENAI_PROTOCOL{
    .route = "openai",
    .tag = "openai",
    .api_format = "OpenAI",
    .request = request,
    .client = &OPENAI_CLIENT,
    .prompt_flavour = PromptFlavour::STANDARD,
    .placeholder_style = PlaceholderStyle::BRACKETS,
    .thinking = ThinkingStyle::REASONING_EFFORT,
    .model_listing = ModelListing::OPENAI_MODELS,
    .is_local = false,
};

} // namespace lirane
