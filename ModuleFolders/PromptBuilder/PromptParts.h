#pragma once

#include "Base/Json.h"

#include <string>
#include <vector>

namespace lirane {

// What a prompt builder produces for one chunk: the message list ({`role`, `content`}
// records), the system prompt, which travels apart, and the blocks added, for the log.
struct PromptParts {
    Json messages = Json::array();
    std::string system;
    std::vector<std::string> extra_log;
};

inline Json chat_message(const char* role, std::string content) {
    return {{"role", role}, {"content", std::move(content)}};
}

} // namespace lirane
