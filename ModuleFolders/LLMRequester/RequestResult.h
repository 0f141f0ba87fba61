#pragma once

#include <optional>
#include <string>

namespace lirane {

// What every requester returns. When `skip` is true the request failed and the other values
// carry nothing. `response_content` is absent only when a service answered without any text
// (a blocked Gemini answer); callers treat that like an empty answer.
struct RequestResult {
    bool skip = true;
    std::string response_think;
    std::optional<std::string> response_content;
    long long prompt_tokens = 0;
    long long completion_tokens = 0;
};

} // namespace lirane
