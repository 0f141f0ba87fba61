#include "ModuleFolders/LLMRequester/CohereRequester.h"

#include "ModuleFolders/LLMRequester/LLMClientFactory.h"
#include "ModuleFolders/LLMRequester/OpenaiChat.h"
#include "ModuleFolders/LLMRequester/RequesterSupport.h"

namespace lirane {

namespace {

constexpr int MAX_TOKENS = 4096;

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
            const auto client = LLMClientFactory::instance().get_cohere_client(platform_config);
            const auto answer =
                client->post_json(client->versioned_path("v2", "/chat"), body, settings.timeout());
            return succeeded("", required_text(answer, "/message/content/0/text"),
                             token_count(answer, "/usage/tokens/input_tokens"),
                             token_count(answer, "/usage/tokens/output_tokens"));
        });
}

} // namespace lirane
