#pragma once

#include "Base/Json.h"
#include "ModuleFolders/LLMRequester/RequestResult.h"
#include "ModuleFolders/LLMRequester/VendorProtocol.h"

#include <string>

namespace lirane {

// The default route: every OpenAI-compatible service without a route of its own.
class OpenaiRequester {
public:
    RequestResult request_openai(const Json& messages, const std::string& system_prompt,
                                 const Json& platform_config) const;
};

// The OpenAI-compatible protocol, and the client kind it shares with DashScope.
extern const ClientRecipe OPENAI_CLIENT;
extern const VendorProtocol OPENAI_PROTOCOL;

} // namespace lirane
