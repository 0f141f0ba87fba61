/*
 * Looks up the vendor protocol from the platform settings on each call, so the reported route name
 * and the requester that does the work come from the same choice.
 */
#include "ModuleFolders/LLMRequester/LLMRequester.h"

#include "ModuleFolders/LLMRequester/VendorProtocol.h"

namespace lirane {

std::string LLMRequester::route_of(const Json& platform_config) {
    return std::string(vendor_for(platform_config).route);
}

RequestResult LLMRequester::sent_request(const Json& messages, const std::string& system_prompt,
                                         const Json& platform_config) const {
    return vendor_for(platform_config).request(messages, system_prompt, platform_config);
}

} // namespace lirane
