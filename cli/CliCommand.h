#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace lirane::cli {

// One sub-command of lirane-cli ("translate", "read", ...). Each lives in its own
// *Command.cpp file and registers itself with a static CliCommandRegistration.
struct CliCommand {
    std::string name;
    std::string usage;   // e.g. "read PATH [--type TYPE]"
    std::string summary; // one line for --help
    // Gets the arguments after the command name; returns the exit status.
    std::function<int(const std::vector<std::string>& arguments)> run;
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
