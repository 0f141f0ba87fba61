#pragma once

#include "Base/Json.h"
#include "ModuleFolders/LLMRequester/RequestResult.h"
#include "ModuleFolders/LLMRequester/VendorProtocol.h"

#include <string>

namespace lirane {

// A local llama.cpp-style server speaking the OpenAI protocol.
class LocalLLMRequester {
public:
    RequestResult request_LocalLLM(const Json& messages, const std::string& system_prompt,
                                   const Json& platform_config) const;
};

extern const VendorProtocol LOCAL_LLM_PROTOCOL;

} // namespace lirane
