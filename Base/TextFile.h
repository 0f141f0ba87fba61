#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lirane {

// Whole-file reads and writes. Failures throw std::runtime_error naming the file and the
// system's reason.
std::string read_text_file(const std::filesystem::path& path);

// Writes the content to a temporary file beside the target, flushes it to disk and renames
// it over the target, so a crash leaves either the old or the new file, never a truncated
// one. `permissions` applies to the new file before any content is written.
void write_file_atomically(
    const std::filesystem::path& path, std::string_view content,
    std::filesystem::perms permissions = std::filesystem::perms::owner_read |
                                         std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);

} // namespace lirane
