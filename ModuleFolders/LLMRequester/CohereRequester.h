/*
 * Declares the stateless requester for Cohere chat and the constant record through which its
 * request function, client recipe and service traits are reached.
 */
#pragma once

#include "Base/Json.h"
#include "ModuleFolders/LLMRequester/RequestResult.h"
#include "ModuleFolders/LLMRequester/VendorProtocol.h"

#include <string>

namespace lirane {

// The Cohere v2 chat API.
class CohereRequester {
public:
    RequestResult request_cohere(const Json& messages, const std::string& system_prompt,
                                 const Json& platform_config) const;
};

extern const VendorProtocol COHERE_PROTOCOL;

} // namespace lirane
