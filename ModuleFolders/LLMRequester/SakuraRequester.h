#pragma once

#include "Base/Json.h"
#include "ModuleFolders/LLMRequester/RequestResult.h"
#include "ModuleFolders/LLMRequester/VendorProtocol.h"

#include <string>

namespace lirane {

// A server running a Sakura translation model, which answers the bare translation.
class SakuraRequester {
public:
    RequestResult request_sakura(const Json& messages, const std::string& system_prompt,
                                 const Json& platform_config) const;
};

extern const VendorProtocol SAKURA_PROTOCOL;

} // namespace lirane
