/*
 * Splits a command's arguments into "--name VALUE" options and positional arguments in a single
 * pass from left to right. Options are stored under their full name, so a later lookup has to
 * include the dashes.
 */
#include "cli/CommandOptions.h"

#include <algorithm>

namespace lirane::cli {

std::optional<std::string> CommandOptions::value(const std::string& name) const {
    const auto it = values.find(name);
    return it == values.end() ? std::nullopt : std::optional(it->second);
}

CommandOptions CommandOptions::parse(const std::vector<std::string>& arguments,
                                     const std::vector<std::string>& known) {
    CommandOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!argument.starts_with("--")) {
            options.positional.push_back(argument);
            continue;
        }
        if (std::find(known.begin(), known.end(), argument) == known.end()) {
            throw UsageError("unknown option " + argument);
        }
        if (i + 1 >= arguments.size()) {
            throw UsageError("option " + argument + " needs a value");
        }
        // emplace leaves an existing entry alone and reports false, which is how a repeated name
        // is caught. The increment consumes the value, so even a value that starts with "--" is
        // not read as an option.
        if (!options.values.emplace(argument, arguments[++i]).second) {
            throw UsageError("option " + argument + " given twice");
        }
    }
    return options;
}

} // namespace lirane::cli
