#include "ModuleFolders/LLMRequester/SakuraRequester.h"

#include "ModuleFolders/LLMRequester/LLMClientFactory.h"
#include "ModuleFolders/LLMRequester/OpenaiChat.h"
#include "ModuleFolders/LLMRequester/RequesterSupport.h"

namespace lirane {

namespace {

// Sakura models are tuned for near-greedy decoding and short answers.
constexpr double DEFAULT_TEMPERATURE = 0.1;
constexpr double DEFAULT_TOP_P = 0.3;
constexpr int MAX_TOKENS = 512;
constexpr const char* SAMPLING_QUERY = "?do_sample=true&num_beams=1&repetition_penalty=1.0";

} // namespace

RequestResult SakuraRequester::request_sakura(const Json& messages,
                                              const std::string& system_prompt,
                                              const Json& platform_config) const {
    return requester_support::guarded(
        platform_config, requester_support::REQUEST_FAILED, [&](const PlatformSettings& settings) {
            const Json body{
                {"model", settings.model()},
                {"messages", openai_chat::messages_with_system(messages, system_prompt)},
                {"temperature", settings.number_or("temperature", DEFAULT_TEMPERATURE)},
                {"top_p", settings.number_or("top_p", DEFAULT_TOP_P)},
                {"frequency_penalty", settings.number_or("frequency_penalty", 0.0)},
                {"max_tokens", MAX_TOKENS}};
            const auto client =
                LLMClientFactory::instance().get_openai_client_sakura(platform_config);
            const auto answer = openai_chat::send(*client, body, settings, SAMPLING_QUERY);
            const auto content =
                requester_support::required_text(answer, "/choices/0/message/content");
            // The answer is the bare translation; the extractor looks for the textarea.
            return requester_support::succeeded(
                "", "<textarea>\n" + content + "\n</textarea>",
                requester_support::token_count(answer, "/usage/prompt_tokens"),
                requester_support::token_count(answer, "/usage/completion_tokens"));
        });
}

} // namespace lirane
