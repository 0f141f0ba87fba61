/*
 * Cuts a comma-separated key text into its parts, in their order, once white space is gone.
 */
#include "Base/ApiKeys.h"

#include "Base/StringUtil.h"

namespace lirane {

std::vector<std::string> split_api_keys(std::string_view stored) {
    const std::string compact = without_spaces(stored);
    if (compact.empty()) {
        return {};
    }
    std::vector<std::string> keys;
    std::size_t start = 0;
    while (true) {
        const auto comma = compact.find(',', start);
        // Empty parts are kept: "a,,b" gives "a", "" and "b", and "a," ends with "".
        keys.push_back(
            compact.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) {
            return keys;
        }
        start = comma + 1;
    }
}

} // namespace lirane
