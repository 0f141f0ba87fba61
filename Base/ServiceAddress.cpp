/*
 * Trims a stored service address and appends "/v1" where the kind of platform calls for it.
 */
#include "Base/ServiceAddress.h"

namespace lirane {

namespace {

// "/v" and one digit from 1 to 9 at the very end.
bool ends_with_version(std::string_view url) {
    const auto n = url.size();
    return n >= 3 && url[n - 3] == '/' && url[n - 2] == 'v' && url[n - 1] >= '1' &&
           url[n - 1] <= '9';
}

} // namespace

std::string complete_service_address(std::string_view stored, bool local_server,
                                     bool auto_complete) {
    std::string address(stored);
    // Stripped first, so "host/v2/" counts as versioned: a local server gets "host/v2/v1", another
    // platform keeps "host/v2".
    while (address.ends_with('/')) {
        address.pop_back();
    }
    if (local_server ? !address.ends_with("/v1") : auto_complete && !ends_with_version(address)) {
        address += "/v1";
    }
    return address;
}

} // namespace lirane
