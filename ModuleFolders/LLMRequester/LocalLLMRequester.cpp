#include "ModuleFolders/LLMRequester/LocalLLMRequester.h"

#include "ModuleFolders/LLMRequester/LLMClientFactory.h"
#include "ModuleFolders/LLMRequester/OpenaiChat.h"
#include "ModuleFolders/LLMRequester/RequesterSupport.h"

namespace lirane {

RequestResult LocalLLMRequester::request_LocalLLM(const Json& messages,
                                                  const std::string& system_prompt,
                                                  const Json& platform_config) const {
    return requester_support::guarded(
        platform_config, requester_support::REQUEST_FAILED, [&](const PlatformSettings& settings) {
            // llama.cpp-style servers know neither `stream: false` nor presence penalties.
            Json body{{"model", settings.model()},
                      {"messages", openai_chat::messages_with_system(messages, system_prompt)}};
            openai_chat::put_unless_default(body, settings, "temperature", 1.0);
            openai_chat::put_unless_default(body, settings, "top_p", 1.0);
            openai_chat::put_unless_default(body, settings, "frequency_penalty", 0.0);
            if (settings.flag("think_switch")) {
                body["enable_thinking"] = "true";
            }
            const auto client =
                LLMClientFactory::instance().get_openai_client_local(platform_config);
            return openai_chat::read_answer(openai_chat::send(*client, body, settings));
        });
}

} // namespace lirane
