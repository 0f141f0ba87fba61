/*
 * Sends a chat completion to a Sakura model and wraps the bare answer in the form the extractor
 * expects. The path is the same as for the other chat requesters: the protocol record, the free
 * `request` function, then the method inside `guarded`. It differs in sending its own sampling
 * defaults and a fixed token limit, and in reading the content directly instead of through
 * `read_answer`.
 */
#include "ModuleFolders/LLMRequester/SakuraRequester.h"

#include "ModuleFolders/LLMRequester/LLMClientFactory.h"
#include "ModuleFolders/LLMRequester/OpenaiChat.h"
#include "ModuleFolders/LLMRequester/RequesterSupport.h"

namespace lirane {

namespace {

// Sakura models are tuned for near-greedy decoding and short answers.
constexpr double DEFAULT_TEMPERATURE = 0.1;
// Used only when the settings have no `top_p`; a configured value replaces it.
constexpr double DEFAULT_TOP_P = 0.3;
// Unlike temperature and top_p, this limit cannot be changed by the settings.
constexpr int MAX_TOKENS = 512;
// `send` appends this directly to the path, giving "/chat/completions?do_sample=true...", so the
// leading "?" has to stay.
constexpr const char* SAMPLING_QUERY = "?do_sample=true&num_beams=1&repetition_penalty=1.0";

std::string sakura_cache_key(const PlatformSettings& settings) {
    return openai_chat::bearer_cache_key(settings, openai_chat::LOCAL_EMPTY_KEY);
}

ApiEndpoint sakura_endpoint(const PlatformSettings& settings) {
    return openai_chat::bearer_endpoint(settings, openai_chat::LOCAL_EMPTY_KEY);
}

// The kind keeps these clients apart from those of other local servers, even at the same address
// with the same key.
constinit const ClientRecipe SAKURA_CLIENT{"sakura", sakura_cache_key, sakura_endpoint};

RequestResult request(const Json& messages, const std::string& system_prompt,
                      const Json& platform_config) {
    return SakuraRequester().request_sakura(messages, system_prompt, platform_config);
}

} // namespace

RequestResult SakuraRequester::request_sakura(const Json& messages,
                                              const std::string& system_prompt,
                                              const Json& platform_config) const {
    return requester_support::guarded(
        platform_config, requester_support::REQUEST_FAILED, [&](const PlatformSettings& settings) {
            // The sampling fields are sent on every request, not only when they differ from a
            // default. The server would otherwise apply its own values: with nothing configured,
            // the body carries temperature 0.1, top_p 0.3 and frequency_penalty 0.
            const Json body{
                {"model", settings.model()},
                {"messages", openai_chat::messages_with_system(messages, system_prompt)},
                {"temperature", settings.number_or("temperature", DEFAULT_TEMPERATURE)},
                {"top_p", settings.number_or("top_p", DEFAULT_TOP_P)},
                {"frequency_penalty", settings.number_or("frequency_penalty", 0.0)},
                {"max_tokens", MAX_TOKENS}};
            // Reading the settings above can throw, so a wrongly typed value ends the request
            // before a client is looked up.
            const auto client = LLMClientFactory::instance().client(SAKURA_CLIENT, platform_config);
            const auto answer = openai_chat::send(*client, body, settings, SAMPLING_QUERY);
            // The content is taken whole, with no split at think tags, and the reasoning of the
            // result is always empty. An answer "abc" is returned as "<textarea>", "abc" and
            // "</textarea>" on three lines. An absent or non-text content throws, so no empty
            // wrapper is passed off as a success.
            const auto content =
                requester_support::required_text(answer, "/choices/0/message/content");
            // The answer is the bare translation; the extractor looks for the textarea.
            return requester_support::succeeded(
                "", "<textarea>\n" + content + "\n</textarea>",
                requester_support::token_count(answer, "/usage/prompt_tokens"),
                requester_support::token_count(answer, "/usage/completion_tokens"));
        });
}

// Sakura models are trained on their own fixed prompt and on arrow placeholders; they mangle
// "[P1]".
constinit const VendorProtocol SAKURA_PROTOCOL{
    .route = "sakura",
    .tag = "sakura",
    .api_format = "",
    .request = request,
    .client = &SAKURA_CLIENT,
    .prompt_flavour = PromptFlavour::SAKURA,
    .placeholder_style = PlaceholderStyle::ARROWS,
    .thinking = ThinkingStyle::NONE,
    .model_listing = ModelListing::OPENAI_MODELS,
    .is_local = true,
};

} // namespace lirane
