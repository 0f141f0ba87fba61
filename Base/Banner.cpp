/*
 * Writes the start-up lines one at a time through the shared console log and ends with the working
 * directory.
 */
#include "Base/Banner.h"

#include "Base/Base.h"
#include "Base/Console.h"

#include <filesystem>
#include <string>

namespace lirane {

void print_startup_banner() {
    static constexpr const char* LINES[] = {
        "██╗     ██╗██████╗  █████╗ ███╗   ██╗███████╗",
        "██║     ██║██╔══██╗██╔══██╗████╗  ██║██╔════╝",
        "██║     ██║██████╔╝███████║██╔██╗ ██║█████╗  ",
        "██║     ██║██╔══██╗██╔══██║██║╚██╗██║██╔══╝  ",
        "███████╗██║██║  ██║██║  ██║██║ ╚████║███████╗",
    };
    // With the log lines: lirane-cli keeps its standard output for results.
    for (const char* line : LINES) {
        Console::instance().log(line);
    }
    Console::instance().log(std::string(40, ' '));
    Console::instance().log(std::string(40, ' '));
    // Info lines render markup, so the path is escaped; a folder name with square brackets could
    // otherwise be taken for a tag.
    Base::info("Current working directory is " +
               Console::escape(std::filesystem::current_path().string()));
}

} // namespace lirane
