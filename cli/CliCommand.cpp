/*
 * Remembers one start folder, by default the working directory at first use, and resolves relative
 * command-line paths against it; absolute paths pass through unchanged.
 */
#include "cli/CliCommand.h"

namespace lirane::cli {

namespace {
std::filesystem::path& start_folder() {
    static std::filesystem::path folder = std::filesystem::current_path();
    return folder;
}
} // namespace

void set_start_folder(std::filesystem::path folder) {
    start_folder() = std::move(folder);
}

std::filesystem::path user_path(const std::string& argument) {
    const std::filesystem::path path(argument);
    return path.is_absolute() ? path : (start_folder() / path).lexically_normal();
}

} // namespace lirane::cli
