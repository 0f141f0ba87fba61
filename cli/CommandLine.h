#pragma once

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lirane::cli {

// A command line the command cannot use; the message says what is wrong.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One option of a command: "--name VALUE", or a flag "--name" when it names no value.
struct OptionSpec {
    std::string name;  // "--input"
    std::string value; // what the value is, for the usage line ("PATH"); empty for a flag
    bool required = false;
};

// Everything a command takes on its command line. Every command also takes "--config FILE",
// which the parser adds.
struct CommandSyntax {
    std::vector<OptionSpec> options;
    // The name of the command's one positional argument in the usage line ("PATH"); empty
    // when it takes none. A declared positional argument is required.
    std::string positional = {};
};

// The option every command takes: the settings file of this run.
inline const OptionSpec CONFIG_OPTION{"--config", "FILE"};

// A parsed command line.
class CommandOptions {
public:
    std::optional<std::string> value(std::string_view name) const;
    bool flag(std::string_view name) const;
    // The positional argument; empty when the command takes none.
    const std::string& positional() const { return positional_; }

    // Throws UsageError for an unknown option, an option without its value or given twice, a
    // missing required option or positional argument, or an argument too many. A flag may be
    // repeated.
    static CommandOptions parse(const CommandSyntax& syntax,
                                const std::vector<std::string>& arguments);

private:
    std::map<std::string, std::string, std::less<>> values_;
    std::set<std::string, std::less<>> flags_;
    std::string positional_;
};

// The usage line of a command, from its syntax: "read PATH [--config FILE] [--type TYPE]".
std::string usage_line(const std::string& command, const CommandSyntax& syntax);

} // namespace lirane::cli
