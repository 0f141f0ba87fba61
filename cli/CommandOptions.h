#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lirane::cli {

// A command line the command cannot use; the message says what is wrong.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The arguments of a command: "--name VALUE" options (each name at most once) and the
// remaining positional arguments in order.
struct CommandOptions {
    std::vector<std::string> positional;
    std::map<std::string, std::string> values;

    std::optional<std::string> value(const std::string& name) const;

    // Throws UsageError for an option not in `known`, an option without its value, or one
    // given twice.
    static CommandOptions parse(const std::vector<std::string>& arguments,
                                const std::vector<std::string>& known);
};

} // namespace lirane::cli
