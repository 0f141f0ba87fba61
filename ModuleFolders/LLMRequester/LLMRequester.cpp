#include "ModuleFolders/LLMRequester/LLMRequester.h"

#include "ModuleFolders/LLMRequester/AmazonbedrockRequester.h"
#include "ModuleFolders/LLMRequester/AnthropicRequester.h"
#include "ModuleFolders/LLMRequester/CohereRequester.h"
#include "ModuleFolders/LLMRequester/DashscopeRequester.h"
#include "ModuleFolders/LLMRequester/GoogleRequester.h"
#include "ModuleFolders/LLMRequester/LocalLLMRequester.h"
#include "ModuleFolders/LLMRequester/OpenaiRequester.h"
#include "ModuleFolders/LLMRequester/SakuraRequester.h"

namespace lirane {

namespace {

constexpr std::string_view CUSTOM_PREFIX = "custom_platform_";

std::string text_field(const Json& config, const char* key) {
    if (!config.is_object()) {
        return {};
    }
    const auto found = config.find(key);
    return found != config.end() && found->is_string() ? found->get<std::string>() : "";
}

} // namespace

std::string LLMRequester::route_of(const Json& platform_config) {
    const auto tag = text_field(platform_config, "target_platform");
    // The stored format only matters for platforms the user made; built-in platforms are
    // routed by their tag alone.
    const auto format =
        tag.starts_with(CUSTOM_PREFIX) ? text_field(platform_config, "api_format") : "";
    for (const char* route : {"sakura", "LocalLLM", "cohere"}) {
        if (tag == route) {
            return route;
        }
    }
    if (tag == "google" || format == "Google") {
        return "google";
    }
    if (tag == "anthropic" || format == "Anthropic") {
        return "anthropic";
    }
    if (tag == "amazonbedrock" || tag == "dashscope") {
        return tag;
    }
    return "openai";
}

RequestResult LLMRequester::sent_request(const Json& messages, const std::string& system_prompt,
                                         const Json& platform_config) const {
    const auto route = route_of(platform_config);
    if (route == "sakura") {
        return SakuraRequester().request_sakura(messages, system_prompt, platform_config);
    }
    if (route == "LocalLLM") {
        return LocalLLMRequester().request_LocalLLM(messages, system_prompt, platform_config);
    }
    if (route == "cohere") {
        return CohereRequester().request_cohere(messages, system_prompt, platform_config);
    }
    if (route == "google") {
        return GoogleRequester().request_google(messages, system_prompt, platform_config);
    }
    if (route == "anthropic") {
        return AnthropicRequester().request_anthropic(messages, system_prompt, platform_config);
    }
    if (route == "amazonbedrock") {
        return AmazonbedrockRequester().request_amazonbedrock(messages, system_prompt,
                                                              platform_config);
    }
    if (route == "dashscope") {
        return DashscopeRequester().request_openai(messages, system_prompt, platform_config);
    }
    return OpenaiRequester().request_openai(messages, system_prompt, platform_config);
}

} // namespace lirane
