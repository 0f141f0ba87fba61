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
    for (const char* line : LINES) {
        Base::print(line);
    }
    Base::print(std::string(40, ' '));
    Base::print(std::string(40, ' '));
    Base::info("Current working directory is " +
               Console::escape(std::filesystem::current_path().string()));
}

} // namespace lirane
