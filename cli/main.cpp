// lirane-cli: the headless front end. It shares the start-up rules of the window (working
// directory = the program's folder, the banner) and runs tasks without a display.
#include "Base/ApplicationFolder.h"
#include "Base/Banner.h"
#include "Base/Base.h"
#include "Base/Version.h"

#include <cstring>
#include <iostream>
#include <string_view>

namespace {

constexpr int EXIT_USAGE = 64;

void print_usage(std::ostream& out) {
    out << lirane::APP_VERSION << " - translate and polish whole projects with language models\n"
        << "\n"
        << "Usage: lirane-cli [--help]\n"
        << "\n"
        << "Options:\n"
        << "  -h, --help    show this help and exit\n"
        << "\n"
        << "Settings are read from Resource/config.json next to this program.\n";
}

} // namespace

int main(int argc, char** argv) {
    // Settings, data files and the debug switch are found relative to the program's folder,
    // whichever folder it was started from.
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
    const std::string_view command = argv[1];
    if (command == "-h" || command == "--help" || command == "help") {
        print_usage(std::cout);
        return 0;
    }
    lirane::Base::error("Unknown command or option: " + std::string(command));
    print_usage(std::cerr);
    return EXIT_USAGE;
}
