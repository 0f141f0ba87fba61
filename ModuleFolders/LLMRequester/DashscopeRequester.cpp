/*
 * Sends chat requests to DashScope in the OpenAI message format and reads the answer with the
 * shared OpenAI helpers. The protocol record leads to a free function, which forwards to
 * request_openai; that builds the body, adds the optional settings and sends it through a client
 * from OPENAI_CLIENT. The record also supplies the thinking style used while building the body.
 */
#include "ModuleFolders/LLMRequester/DashscopeRequester.h"

#include "ModuleFolders/LLMRequester/LLMClientFactory.h"
#include "ModuleFolders/LLMRequester/OpenaiChat.h"
#include "ModuleFolders/LLMRequester/OpenaiRequester.h"
#include "ModuleFolders/LLMRequester/RequesterSupport.h"

namespace lirane {

namespace {

RequestResult request(const Json& messages, const std::string& system_prompt,
                      const Json& platform_config) {
    return DashscopeRequester().request_openai(messages, system_prompt, platform_config);
}

} // namespace

RequestResult DashscopeRequester::request_openai(const Json& messages,
                                                 const std::string& system_prompt,
                                                 const Json& platform_config) const {
    return requester_support::guarded(
        platform_config, requester_support::REQUEST_FAILED, [&](const PlatformSettings& settings) {
            // The body is not const because the helpers below add to it. Streaming is turned off
            // since the answer is read as one JSON value.
            Json body{{"model", settings.model()},
                      {"messages", openai_chat::messages_with_system(messages, system_prompt)},
                      {"stream", false}};
            // The last argument is the value treated as the default for that field, so it has to
            // match the service's own default.
            openai_chat::put_unless_default(body, settings, "temperature", 1.0);
            openai_chat::put_unless_default(body, settings, "top_p", 1.0);
            openai_chat::put_unless_default(body, settings, "presence_penalty", 0.0);
            openai_chat::put_unless_default(body, settings, "frequency_penalty", 0.0);
            // The style comes from the protocol record, which keeps the request and the advertised
            // thinking style in step.
            openai_chat::put_thinking(body, settings, DASHSCOPE_PROTOCOL.thinking);
            const auto client = LLMClientFactory::instance().client(OPENAI_CLIENT, platform_config);
            return openai_chat::read_answer(openai_chat::send(*client, body, settings));
        });
}

// DashScope's compatible mode is reached with the same client as any OpenAI-compatible
// service; it is listed like one too.
constinit const VendorProtocol DASHSCOPE_PROTOCOL{
    .route = "dashscope",
    .tag = "dashscope",
    .api_format = "",
    .request = request,
    .client = &OPENAI_CLIENT,
    .prompt_flavour = PromptFlavour::STANDARD,
    .placeholder_style = PlaceholderStyle::BRACKETS,
    .thinking = ThinkingStyle::ENABLE_THINKING,
    .model_listing = ModelListing::OPENAI_MODELS,
    .is_local = false,
};

} // namespace lirane
