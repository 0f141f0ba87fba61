#pragma once

#include "Base/Json.h"
#include "ModuleFolders/LLMRequester/PlatformSettings.h"
#include "ModuleFolders/LLMRequester/RequestResult.h"
#include "ModuleFolders/LLMRequester/VendorProtocol.h"

#include <string>

namespace lirane {

// The Anthropic Messages API.
class AnthropicRequester {
public:
    RequestResult request_anthropic(const Json& messages, const std::string& system_prompt,
                                    const Json& platform_config) const;

    // Shared with the Anthropic models on Bedrock, which take the same Messages body.
    static bool is_claude3_model(const std::string& model);
    static Json messages_body(const Json& messages, const std::string& system_prompt,
                              const PlatformSettings& settings, int max_tokens);
    static RequestResult read_answer(const Json& answer);
};

extern const VendorProtocol ANTHROPIC_PROTOCOL;

} // namespace lirane
