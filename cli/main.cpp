// lirane-cli: the headless front end. It shares the start-up rules of the window (working
// directory = the program's folder, the banner) and runs tasks without a display.
#include "Base/ApplicationFolder.h"
#include "Base/Banner.h"
#include "Base/Base.h"
#include "Base/HugePageHeap.h"
#include "Base/Version.h"
#include "cli/CliCommand.h"

#include <algorithm>
#include <iostream>
#include <string_view>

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
        << "Usage: lirane-cli [--help] COMMAND [ARGUMENTS]\n"
        << "\n"
        << "Options:\n"
        << "  -h, --help    show this help and exit\n";
    if (!commands.empty()) {
        out << "\nCommands:\n";
        for (const auto& command : commands) {
            out << "  " << command.usage << "\n      " << command.summary << "\n";
        }
    }
    out << "\nSettings are read from Resource/config.json next to this program.\n";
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
    lirane::print_startup_banner();

    if (argc < 2) {
        print_usage(std::cout);
        return 0;
    }
    const std::string_view name = argv[1];
    if (name == "-h" || name == "--help" || name == "help") {
        print_usage(std::cout);
        return 0;
    }
    const auto& commands = cli_commands();
    const auto command = std::find_if(commands.begin(), commands.end(),
                                      [&](const auto& c) { return c.name == name; });
    if (command == commands.end()) {
        lirane::Base::error("Unknown command or option: " + std::string(name));
        print_usage(std::cerr);
        return lirane::cli::EXIT_USAGE;
    }
    std::vector<std::string> arguments;
    for (int i = 2; i < argc; ++i) {
        std::string argument = argv[i];
        // "COMMAND --help" tells what the command does and takes, and does nothing else.
        if (argument == "-h" || argument == "--help") {
            std::cout << "Usage: lirane-cli " << command->usage << "\n  " << command->summary
                      << "\n";
            return 0;
        }
        arguments.push_back(std::move(argument));
    }
    lirane::cli::set_start_folder(started_in);
    return command->run(arguments);
}
