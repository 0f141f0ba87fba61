#pragma once

#include "Base/Json.h"

#include <optional>
#include <string>

namespace lirane::cli {

// The platform a command works with: --platform when given, else the translation platform
// chosen in the settings; empty when neither names one.
std::string chosen_platform(const std::optional<std::string>& option, const Json& config);

// The stored entry of the platform, else the built-in one of the preset (a platform the
// window has never listed yet); null when neither knows the tag.
Json platform_entry(const Json& config, const std::string& tag);

} // namespace lirane::cli
