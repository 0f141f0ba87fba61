// lirane-cli: the headless front end. It shares the start-up rules of the window (working
// directory = the program's folder) and runs tasks without a display. Its standard output
// carries only results and help; log lines, and the banner when a person watches standard
// error, go to standard error.
#include "Base/ApplicationFolder.h"
#include "Base/Banner.h"
#include "Base/Base.h"
#include "Base/Console.h"
#include "Base/HugePageHeap.h"
#include "Base/Version.h"
#include "cli/CliCommand.h"
#include "cli/RunSettings.h"

#include <algorithm>
#include <iostream>
#include <string_view>
#include <unistd.h>

namespace lirane::cli {

std::vector<CliCommand>& cli_commands() {
    static std::vector<CliCommand> commands;
    return commands;
}

} // namespace lirane::cli

namespace {

using lirane::cli::cli_commands;

void print_usage(std::ostream& out) {
    auto commands = cli_commands();
    std::sort(commands.begin(), commands.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    out << lirane::APP_VERSION << " - translate and polish whole projects with language models\n"
        << "\n"
        << "Usage: lirane-cli [--help | --version] COMMAND [ARGUMENTS]\n"
        << "\n"
        << "Options:\n"
        << "  -h, --help    show this help (or, after a command, the command's) and exit\n"
        << "  --version     show the version and exit\n";
    if (!commands.empty()) {
        out << "\nCommands:\n";
        for (const auto& command : commands) {
            out << "  " << command.usage() << "\n      " << command.summary << "\n";
        }
    }
    out << "\nSettings are read from Resource/config.json next to this program, or from the file\n"
        << "of --config FILE. With the automatic output folder on (the default), a project's\n"
        << "results go to LiraneOutput and PolishingOutput beside its input folder; otherwise to\n"
        << "the output folders of the settings.\n";
}

bool asks_for_help(std::string_view argument) {
    return argument == "-h" || argument == "--help";
}

} // namespace

int main(int argc, char** argv) {
    lirane::use_huge_page_heap(argv);
    // Settings, data files and the debug switch are found relative to the program's folder,
    // whichever folder it was started from. Paths given on the command line are taken
    // relative to the folder the user started from.
    const auto started_in = std::filesystem::current_path();
    try {
        lirane::enter_application_folder();
    } catch (const std::exception& e) {
        std::cerr << "lirane-cli: cannot enter the program's folder: " << e.what() << '\n';
        return 1;
    }
    const bool error_terminal = isatty(STDERR_FILENO) != 0;
    lirane::Console::instance().set_log_output(&std::cerr, error_terminal);

    const std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty() || asks_for_help(words[0]) || words[0] == "help") {
        print_usage(std::cout);
        return 0;
    }
    if (words[0] == "--version") {
        std::cout << lirane::APP_VERSION << "\n";
        return 0;
    }
    const auto& commands = cli_commands();
    const auto command = std::find_if(commands.begin(), commands.end(),
                                      [&](const auto& c) { return c.name == words[0]; });
    if (command == commands.end()) {
        lirane::Base::error("Unknown command or option: " + lirane::Console::escape(words[0]));
        print_usage(std::cerr);
        return lirane::cli::EXIT_USAGE;
    }
    const std::vector<std::string> arguments(words.begin() + 1, words.end());
    // "COMMAND --help" tells what the command does and takes, and does nothing else.
    if (std::any_of(arguments.begin(), arguments.end(), asks_for_help)) {
        std::cout << "Usage: lirane-cli " << command->usage() << "\n  " << command->summary << "\n";
        return 0;
    }
    if (error_terminal) {
        lirane::print_startup_banner();
    }
    lirane::cli::set_start_folder(started_in);
    try {
        const auto options = lirane::cli::CommandOptions::parse(command->syntax, arguments);
        lirane::cli::use_config_option(options);
        return command->run(options);
    } catch (const lirane::cli::UsageError& e) {
        lirane::Base::error(lirane::Console::escape(command->name + ": " + e.what()));
        std::cerr << "Usage: lirane-cli " << command->usage() << "\n";
        return lirane::cli::EXIT_USAGE;
    }
}
