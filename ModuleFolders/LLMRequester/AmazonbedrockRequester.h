#pragma once

#include "Base/Json.h"
#include "ModuleFolders/LLMRequester/RequestResult.h"
#include "ModuleFolders/LLMRequester/VendorProtocol.h"

#include <string>

namespace lirane {

// Amazon Bedrock: Anthropic models through their Messages API on Bedrock, every other model through
// the Converse operation.
class AmazonbedrockRequester {
public:
    RequestResult request_amazonbedrock(const Json& messages, const std::string& system_prompt,
                                        const Json& platform_config) const;
};

extern const VendorProtocol AMAZON_BEDROCK_PROTOCOL;

} // namespace lirane
