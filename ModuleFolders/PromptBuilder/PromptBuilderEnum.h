#pragma once

namespace lirane {

// The built-in prompt ids; any other id selected in the settings is a user prompt.
enum PromptBuilderEnum : int {
    COMMON = 100,
    COT = 200,
    THINK = 300,
    CUSTOM = 1000,
    POLISH_COMMON = 10001,
    FORMAT_COMMON = 20001,
};

} // namespace lirane
