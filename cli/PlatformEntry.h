#pragma once

#include "Base/Json.h"

#include <string>

namespace lirane::cli {

// The stored entry of the platform, else the built-in one of the preset (a platform the
// window has never listed yet); null when neither knows the tag.
Json platform_entry(const Json& config, const std::string& tag);

} // namespace lirane::cli
