#pragma once

#include "Base/Json.h"

#include <string>
#include <utility>

namespace lirane {

// The checks that can be switched off (`response_check_switch`), read once from the settings.
// A check the stored map leaves out is off.
struct ResponseCheckSwitches {
    bool newline_count = true;
    bool return_to_original = true;
    bool residual_original = true;
    bool reply_format = false;

    static ResponseCheckSwitches from(const Json& settings);
};

// Decides whether one chunk's answer is usable. The checks run in a fixed order and the first
// failure decides; the structural ones always run, four can be switched off in the settings
// (`response_check_switch`).
class ResponseChecker {
public:
    using Result = std::pair<bool, std::string>;

    static Result check_response_content(const ResponseCheckSwitches& checks,
                                         const Json& placeholder_order,
                                         const std::string& response_str, const Json& response_dict,
                                         const Json& source_text_dict,
                                         const std::string& source_lang);

    // Polishing chunks: only the structural checks and the line-feed check.
    static Result check_polish_response_content(const ResponseCheckSwitches& checks,
                                                const std::string& response_str,
                                                const Json& response_dict,
                                                const Json& source_text_dict);
};

} // namespace lirane
