/*
 * Parses a sub-command's arguments by its declared syntax and renders the same syntax as a usage
 * line. Both work from one merged list with CONFIG_OPTION in front, so each command accepts that
 * option and shows it. Parsing walks the arguments once from left to right and then looks for what
 * is missing; the first problem throws a UsageError, so a caller never gets a half-filled result.
 */
#include "cli/CommandLine.h"

#include <algorithm>

namespace lirane::cli {

namespace {

// The command's options with --config, in the order of the usage line.
std::vector<OptionSpec> options_of(const CommandSyntax& syntax) {
    std::vector<OptionSpec> options = {CONFIG_OPTION};
    options.insert(options.end(), syntax.options.begin(), syntax.options.end());
    return options;
}

} // namespace

std::optional<std::string> CommandOptions::value(std::string_view name) const {
    const auto found = values_.find(name);
    return found == values_.end() ? std::nullopt : std::optional(found->second);
}

bool CommandOptions::flag(std::string_view name) const {
    return flags_.contains(name);
}

CommandOptions CommandOptions::parse(const CommandSyntax& syntax,
                                     const std::vector<std::string>& arguments) {
    const auto options = options_of(syntax);
    CommandOptions parsed;
    bool has_positional = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!argument.starts_with("--")) {
            if (syntax.positional.empty() || has_positional) {
                throw UsageError("unexpected argument '" + argument + "'");
            }
            parsed.positional_ = argument;
            has_positional = true;
            continue;
        }
        const auto declared = std::find_if(options.begin(), options.end(),
                                           [&](const OptionSpec& o) { return o.name == argument; });
        if (declared == options.end()) {
            throw UsageError("unknown option " + argument);
        }
        // An option declared without a value is a flag; flags go into a set, so repeating one
        // changes nothing.
        if (declared->value.empty()) {
            parsed.flags_.insert(argument);
            continue;
        }
        if (i + 1 >= arguments.size()) {
            throw UsageError("option " + argument + " needs a value (" + declared->value + ")");
        }
        // Takes the next argument as the value whatever it looks like, even if it starts with
        // "--", and steps past it. emplace refuses a name already present, which is how a repeat
        // is noticed.
        if (!parsed.values_.emplace(argument, arguments[++i]).second) {
            throw UsageError("option " + argument + " given twice");
        }
    }
    for (const auto& declared : options) {
        if (declared.required && !parsed.values_.contains(declared.name)) {
            throw UsageError("option " + declared.name + " " + declared.value + " is missing");
        }
    }
    // Tests has_positional and not the text, so an empty argument "" counts as given.
    if (!syntax.positional.empty() && !has_positional) {
        throw UsageError(syntax.positional + " is missing");
    }
    return parsed;
}

std::string usage_line(const std::string& command, const CommandSyntax& syntax) {
    std::string line = command;
    if (!syntax.positional.empty()) {
        line += " " + syntax.positional;
    }
    for (const auto& option : options_of(syntax)) {
        // A required option "--platform" with value "TAG" gives " --platform TAG"; an optional one
        // would give " [--platform TAG]".
        const std::string text =
            option.value.empty() ? option.name : option.name + " " + option.value;
        line += option.required ? " " + text : " [" + text + "]";
    }
    return line;
}

} // namespace lirane::cli
