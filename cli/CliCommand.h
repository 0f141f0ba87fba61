#pragma once

#include "cli/CommandLine.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace lirane::cli {

// One sub-command of lirane-cli ("translate", "read", ...). Each lives in its own
// *Command.cpp file and registers itself with a static CliCommandRegistration. The front end
// parses the command line by the command's syntax, answers --help from it, and makes the
// settings file of --config the settings of the run before it calls `run`.
struct CliCommand {
    std::string name;
    CommandSyntax syntax;
    std::string summary; // for --help
    // Gets the parsed arguments after the command name; returns the exit status. A
    // UsageError it throws is reported with the usage line and exit status EXIT_USAGE.
    std::function<int(const CommandOptions& options)> run;

    std::string usage() const { return usage_line(name, syntax); }
};

std::vector<CliCommand>& cli_commands();

struct CliCommandRegistration {
    explicit CliCommandRegistration(CliCommand command) {
        cli_commands().push_back(std::move(command));
    }
};

// lirane-cli works in its own folder; paths on its command line are meant relative to the
// folder it was started from.
void set_start_folder(std::filesystem::path folder);
std::filesystem::path user_path(const std::string& argument);

// Exit statuses shared by the commands.
inline constexpr int EXIT_USAGE = 64;

} // namespace lirane::cli
