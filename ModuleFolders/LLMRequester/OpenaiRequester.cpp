#include "ModuleFolders/LLMRequester/OpenaiRequester.h"

#include "ModuleFolders/LLMRequester/LLMClientFactory.h"
#include "ModuleFolders/LLMRequester/OpenaiChat.h"
#include "ModuleFolders/LLMRequester/RequesterSupport.h"

#include <algorithm>

namespace lirane {

namespace {

// DeepSeek models reject a conversation that ends with the assistant's pre-reply.
bool drops_final_assistant(const std::string& model, const Json& messages) {
    auto lowered = model;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered.find("deepseek") != std::string::npos && !messages.empty() &&
           messages.back().value("role", "") != "user";
}

} // namespace

RequestResult OpenaiRequester::request_openai(const Json& messages,
                                              const std::string& system_prompt,
                                              const Json& platform_config) const {
    return requester_support::guarded(
        platform_config, requester_support::REQUEST_FAILED, [&](const PlatformSettings& settings) {
            auto sent = openai_chat::messages_with_system(messages, system_prompt);
            if (drops_final_assistant(settings.model(), sent)) {
                sent.erase(sent.size() - 1);
            }
            Json body{
                {"model", settings.model()}, {"messages", std::move(sent)}, {"stream", false}};
            openai_chat::put_unless_default(body, settings, "temperature", 1.0);
            openai_chat::put_unless_default(body, settings, "top_p", 1.0);
            openai_chat::put_unless_default(body, settings, "presence_penalty", 0.0);
            openai_chat::put_unless_default(body, settings, "frequency_penalty", 0.0);
            const auto depth = settings.text("think_depth");
            if (settings.flag("think_switch") && !depth.empty()) {
                body["reasoning_effort"] = depth;
            }
            body.update(settings.extra_body());
            const auto client = LLMClientFactory::instance().get_openai_client(platform_config);
            return openai_chat::read_answer(openai_chat::send(*client, body, settings));
        });
}

} // namespace lirane
