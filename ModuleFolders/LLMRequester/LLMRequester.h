#pragma once

#include "Base/Json.h"
#include "ModuleFolders/LLMRequester/RequestResult.h"

#include <string>

namespace lirane {

// The one entry point for every call to a language model: hands the request to the requester
// of the platform's protocol (see VendorProtocol.h) and returns its result. Safe to call from
// any number of threads at once; it never throws, a failure is a result with `skip` true.
class LLMRequester {
public:
    // Which requester serves a platform: the route name of its protocol ("sakura",
    // "LocalLLM", "cohere", "google", "anthropic", "amazonbedrock", "dashscope" or "openai").
    static std::string route_of(const Json& platform_config);

    RequestResult sent_request(const Json& messages, const std::string& system_prompt,
                               const Json& platform_config) const;
};

} // namespace lirane
