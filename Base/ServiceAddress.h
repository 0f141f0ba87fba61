#pragma once

#include <string>
#include <string_view>

namespace lirane {

// The address a platform's requests go to, from the address the user stored: without
// trailing "/"; a local server (Sakura, llama.cpp) always ends in "/v1"; any other platform
// gets "/v1" when auto-completion is on and the address ends in no version ("/v1" to "/v9").
std::string complete_service_address(std::string_view stored, bool local_server,
                                     bool auto_complete);

} // namespace lirane
