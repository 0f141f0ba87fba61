/*
 * Builds and reads chat-completions messages for the requesters that share this protocol. Helpers
 * fill the JSON body and describe the bearer-key client, `send` posts the body, and `read_answer`
 * splits the reply into reasoning, text and token counts. Nothing is kept between calls. Bad input
 * and incomplete answers are thrown, so callers run these functions inside `guarded`.
 */
#include "ModuleFolders/LLMRequester/OpenaiChat.h"

#include "ModuleFolders/LLMRequester/LLMClientFactory.h"
#include "ModuleFolders/LLMRequester/RequesterSupport.h"

namespace lirane::openai_chat {

namespace {

constexpr std::string_view THINK_OPEN = "<think>";
constexpr std::string_view THINK_CLOSE = "</think>";

// Every `from` of the text, left to right, replaced by `to` in one pass.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
    std::string replaced;
    replaced.reserve(text.size());
    std::size_t start = 0;
    // The search goes on in the original text behind each match, so replacements are not looked at
    // again: four line breaks in a row become two, and three also become two. `from` must not be
    // empty, or the position would never advance.
    for (auto at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
        replaced.append(text.substr(start, at - start)).append(to);
        start = at + from.size();
    }
    replaced.append(text.substr(start));
    return replaced;
}

std::string bearer_key(const PlatformSettings& settings, std::string_view empty_key) {
    auto key = settings.text("api_key");
    return key.empty() ? std::string(empty_key) : key;
}

} // namespace

Json messages_with_system(const Json& messages, const std::string& system_prompt) {
    if (!messages.is_array()) {
        throw RequestFailure("the message list is not a list");
    }
    // Works on a copy, so the caller's list stays as it was and can be used for another request.
    Json sent = Json::array();
    if (!system_prompt.empty()) {
        sent.push_back({{"role", "system"}, {"content", system_prompt}});
    }
    for (const auto& message : messages) {
        sent.push_back(message);
    }
    return sent;
}

void put_unless_default(Json& body, const PlatformSettings& settings, const char* key,
                        double service_default) {
    // An absent setting leaves the body alone. The comparison is exact, so with a default of 1.0 a
    // configured 1 is left out and 0.99 is sent.
    const auto value = settings.number(key);
    if (value && *value != service_default) {
        body[key] = *value;
    }
}

void put_thinking(Json& body, const PlatformSettings& settings, ThinkingStyle style) {
    // An effort needs both the switch and a non-empty `think_depth`, whereas the other style needs
    // the switch alone. A style that matches neither branch adds nothing.
    if (style == ThinkingStyle::REASONING_EFFORT) {
        const auto depth = settings.text("think_depth");
        if (settings.flag("think_switch") && !depth.empty()) {
            body["reasoning_effort"] = depth;
        }
    } else if (style == ThinkingStyle::ENABLE_THINKING && settings.flag("think_switch")) {
        body["enable_thinking"] = "true";
    }
}

std::string bearer_cache_key(const PlatformSettings& settings, std::string_view empty_key) {
    return LLMClientFactory::cache_key({settings.text("api_url"), bearer_key(settings, empty_key)});
}

ApiEndpoint bearer_endpoint(const PlatformSettings& settings, std::string_view empty_key) {
    // Everything read from the settings here, address and key, is also in `bearer_cache_key`. A
    // further setting used here must be added there too, or requests that differ in it would share
    // a client.
    const auto key = bearer_key(settings, empty_key);
    ApiEndpoint endpoint{settings.text("api_url"), {}, {}, {}, Json::object()};
    if (!key.empty()) {
        endpoint.headers.push_back("Authorization: Bearer " + key);
    }
    return endpoint;
}

Json send(const ApiClient& client, const Json& body, const PlatformSettings& settings,
          const std::string& query) {
    // The query is appended as it is, so it has to bring its own "?".
    return client.post_json("/chat/completions" + query, body, settings.timeout());
}

RequestResult read_answer(const Json& answer) {
    using namespace requester_support;
    const auto& message = required(answer, "/choices/0/message");
    // A content that is absent or null throws here, even when the message carries
    // `reasoning_content`.
    const auto content = required_text(message, "/content");
    std::string think;
    std::string text = content;
    // The closing tag alone decides; the opening one is optional and removed only at the very
    // start. "<think>a</think>Hi" gives the reasoning "a" and the text "Hi".
    if (const auto first_close = content.find(THINK_CLOSE); first_close != std::string::npos) {
        think = content.substr(0, first_close);
        if (think.starts_with(THINK_OPEN)) {
            think.erase(0, THINK_OPEN.size());
        }
        think = replace_all(think, "\n\n", "\n");
        // The text starts after the last closing tag while the reasoning ends at the first. In
        // "x</think>y</think>z" the reasoning is "x", the text is "z", and "y" goes to neither.
        text = content.substr(content.rfind(THINK_CLOSE) + THINK_CLOSE.size());
    } else if (message.contains("reasoning_content") && message["reasoning_content"].is_string()) {
        think = message["reasoning_content"].get<std::string>();
    }
    return succeeded(std::move(think), std::move(text), token_count(answer, "/usage/prompt_tokens"),
                     token_count(answer, "/usage/completion_tokens"));
}

} // namespace lirane::openai_chat
