#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lirane {

// The keys of a platform's key text: every white space and zero-width character removed
// (pasted keys often carry them), then split at each comma. An empty text has no keys.
std::vector<std::string> split_api_keys(std::string_view stored);

} // namespace lirane
