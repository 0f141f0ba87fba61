#pragma once

#include "Base/Json.h"
#include "ModuleFolders/LLMRequester/RequestResult.h"
#include "ModuleFolders/LLMRequester/VendorProtocol.h"

#include <string>

namespace lirane {

// Alibaba DashScope in its OpenAI-compatible mode; thinking is switched by `enable_thinking`.
class DashscopeRequester {
public:
    RequestResult request_openai(const Json& messages, const std::string& system_prompt,
                                 const Json& platform_config) const;
};

extern const VendorProtocol DASHSCOPE_PROTOCOL;

} // namespace lirane
