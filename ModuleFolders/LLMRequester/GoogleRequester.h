#pragma once

#include "Base/Json.h"
#include "ModuleFolders/LLMRequester/RequestResult.h"
#include "ModuleFolders/LLMRequester/VendorProtocol.h"

#include <string>

namespace lirane {

// The Gemini generateContent operation, with thought parts as reasoning.
class GoogleRequester {
public:
    RequestResult request_google(const Json& messages, const std::string& system_prompt,
                                 const Json& platform_config) const;
};

extern const VendorProtocol GOOGLE_PROTOCOL;

} // namespace lirane
