// lirane-cli ask: one message to one platform through the same dispatcher as a task, so a
// user can check a platform's address, key and model from a terminal.
#include "Base/Base.h"
#include "Base/ConfigKeys.h"
#include "Base/Console.h"
#include "ModuleFolders/LLMRequester/LLMRequester.h"
#include "cli/CliCommand.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>

namespace lirane::cli {

namespace {

constexpr const char* NO_KEY = "no_key_required";

// The first of the entry's keys: whitespace removed, split at commas. One request needs no
// rotation.
std::string first_key(const Json& entry) {
    std::string keys = entry.value("api_key", "");
    std::erase_if(keys, [](unsigned char c) { return std::isspace(c); });
    const auto key = keys.substr(0, keys.find(','));
    return key.empty() ? NO_KEY : key;
}

// The address as a task would use it: "/v1" appended for local servers and for entries that
// ask for it, unless it already ends with a version.
std::string completed_url(const std::string& tag, const Json& entry) {
    auto url = entry.value("api_url", "");
    const bool local = tag == "sakura" || tag == "LocalLLM";
    static constexpr const char* VERSIONS[] = {"/v1", "/v2", "/v3", "/v4"};
    const bool versioned =
        local ? url.ends_with("/v1")
              : std::any_of(std::begin(VERSIONS), std::end(VERSIONS),
                            [&](const char* version) { return url.ends_with(version); });
    if ((local || entry.value("auto_complete", false)) && !versioned) {
        url += "/v1";
    }
    return url;
}

Json request_config(const std::string& tag, const Json& entry, const Json& config) {
    Json request{{"target_platform", tag},
                 {"api_url", completed_url(tag, entry)},
                 {"api_key", first_key(entry)},
                 {"api_format", entry.value("api_format", "")},
                 {"model_name", entry.value("model", "")},
                 {"region", entry.value("region", "")},
                 {"access_key", entry.value("access_key", "")},
                 {"secret_key", entry.value("secret_key", "")},
                 {"request_timeout", config_value(config, config_key::REQUEST_TIMEOUT)}};
    for (const char* key : {"temperature", "top_p", "presence_penalty", "frequency_penalty",
                            "think_switch", "think_depth"}) {
        request[key] = entry.contains(key) ? entry[key] : Json();
    }
    request["extra_body"] = entry.value("extra_body", Json::object());
    request["thinking_budget"] = entry.value("thinking_budget", Json(-1));
    return request;
}

int run_ask(const std::vector<std::string>& arguments) {
    std::string tag;
    std::string text;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--platform" && i + 1 < arguments.size()) {
            tag = arguments[++i];
        } else if (text.empty() && !arguments[i].starts_with("--")) {
            text = arguments[i];
        } else {
            Base::error("ask: unexpected argument " + Console::escape(arguments[i]));
            return EXIT_USAGE;
        }
    }
    if (tag.empty() || text.empty()) {
        Base::error("ask needs --platform TAG and a text, e.g. ask --platform openai \"Hello\"");
        return EXIT_USAGE;
    }
    Json request;
    try {
        const Json config = Base::load_config();
        const auto platforms = config.value("platforms", Json::object());
        if (!platforms.is_object() || !platforms.contains(tag) || !platforms[tag].is_object()) {
            Base::error("ask: no platform '" + Console::escape(tag) + "' in " +
                        Base::config_store()->path().string());
            return 1;
        }
        request = request_config(tag, platforms[tag], config);
    } catch (const std::exception& e) {
        Base::error(std::string("ask: the settings of platform '") + Console::escape(tag) +
                    "' cannot be read: " + Console::escape(e.what()));
        return 1;
    }
    const Json messages = Json::array({{{"role", "user"}, {"content", text}}});
    const auto result = LLMRequester().sent_request(messages, "", request);
    if (result.skip) {
        return 1; // the requester has logged what went wrong
    }
    if (!result.response_think.empty()) {
        Base::info("Thinking:");
        Base::print(result.response_think);
    }
    Base::info(fmt::format("Answer from {} ({}):", Console::escape(tag),
                           Console::escape(request["model_name"].get<std::string>())));
    Base::print(result.response_content.value_or("(no answer text)"));
    Base::info(fmt::format("Tokens: {} prompt, {} completion", result.prompt_tokens,
                           result.completion_tokens));
    return 0;
}

const CliCommandRegistration registration{
    {"ask", "ask --platform TAG TEXT",
     "send TEXT to the platform TAG of the settings and show the answer", run_ask}};

} // namespace

} // namespace lirane::cli
