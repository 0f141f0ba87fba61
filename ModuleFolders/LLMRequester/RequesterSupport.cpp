/*
 * Runs a requester's work behind one failure boundary and gives it the tools to read answers. The
 * `required` readers throw when an answer lacks something essential, and `guarded` catches that
 * like any other exception, logs it with credentials masked, and returns a failed result. Token
 * counts are treated as optional and fall back to zero, so a missing count does not fail a good
 * answer.
 */
#include "ModuleFolders/LLMRequester/RequesterSupport.h"

#include "Base/Base.h"
#include "Base/Console.h"
#include "ModuleFolders/LLMRequester/ApiClient.h"

#include <stdexcept>

namespace lirane::requester_support {

namespace {

// Reads the raw map and skips entries that are not strings, because it runs while a failure is
// being reported, when the settings themselves may be what is wrong.
std::string describe_request(const Json& platform_config) {
    std::string text;
    for (const char* key : {"model_name", "api_url", "region"}) {
        const auto found = platform_config.find(key);
        if (found != platform_config.end() && found->is_string() && !found->empty()) {
            text += std::string(text.empty() ? "" : ", ") + key + " " + found->get<std::string>();
        }
    }
    const auto key = platform_config.find("api_key");
    if (key != platform_config.end() && key->is_string() && !key->empty()) {
        text += (text.empty() ? "" : ", ") + std::string("key ") + mask_secret(*key);
    }
    return text;
}

// Checks types by hand for the same reason: `PlatformSettings` would throw on a non-map or a badly
// typed tag, and here that exception would escape from `guarded`.
std::string platform_name(const Json& platform_config) {
    if (platform_config.is_object()) {
        const auto tag = platform_config.find("target_platform");
        if (tag != platform_config.end() && tag->is_string()) {
            return tag->get<std::string>();
        }
    }
    return "(no platform)";
}

} // namespace

RequestResult guarded(const Json& platform_config, const char* log_prefix,
                      const std::function<RequestResult(const PlatformSettings&)>& request) {
    std::string message;
    try {
        // The settings object is made inside the try block, so a configuration that is not a map
        // is also reported as a failed request.
        return request(PlatformSettings(platform_config));
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "unknown failure";
    }
    std::vector<std::string> secrets;
    // The constructor throws for anything but a map, and this line is outside the try block. The
    // message is redacted before it is escaped below, since a secret changed by escaping would no
    // longer match.
    if (platform_config.is_object()) {
        secrets = PlatformSettings(platform_config).secrets();
    }
    // Service texts and tags may hold brackets; they must print as they are, not as markup.
    const auto line = std::string(log_prefix) + "platform '" +
                      Console::escape(platform_name(platform_config)) +
                      "': " + Console::escape(redact(message, secrets));
    if (Base::is_debug() && platform_config.is_object()) {
        Base::error(line, std::make_exception_ptr(std::runtime_error(
                              redact(describe_request(platform_config), secrets))));
    } else {
        Base::error(line);
    }
    // A default-made result has `skip` set to true, which is what marks the failure.
    return {};
}

const Json& required(const Json& answer, const std::string& pointer) {
    const Json::json_pointer path(pointer);
    // A missing key and an index past the end both count as absent, so an empty `choices` list
    // fails here with "/choices/0/message" in the message.
    if (!answer.contains(path)) {
        throw RequestFailure("the answer has no " + pointer);
    }
    // The reference points into `answer`, so the answer must stay alive while the value is used.
    return answer.at(path);
}

std::string required_text(const Json& answer, const std::string& pointer) {
    const auto& value = required(answer, pointer);
    if (!value.is_string()) {
        throw RequestFailure("the answer's " + pointer + " is not a text");
    }
    return value.get<std::string>();
}

long long token_count(const Json& answer, const std::string& pointer) {
    const Json::json_pointer path(pointer);
    // Also false when a parent is not a container: with "usage" set to null,
    // "/usage/prompt_tokens" yields 0.
    if (!answer.contains(path)) {
        return 0;
    }
    const auto& value = answer.at(path);
    // A count sent as the text "12" is not a number and gives 0.
    return value.is_number() ? value.get<long long>() : 0;
}

RequestResult succeeded(std::string think, std::optional<std::string> content,
                        long long prompt_tokens, long long completion_tokens) {
    // The values are positional and must follow the field order of `RequestResult`; the leading
    // false is `skip`.
    return {false, std::move(think), std::move(content), prompt_tokens, completion_tokens};
}

} // namespace lirane::requester_support
