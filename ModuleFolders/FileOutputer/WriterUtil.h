#pragma once

#include "Base/Json.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace lirane {

// The writers' shared view of the settings: taken from the configuration store on the first
// call and kept until released at the end of a project write, so that every file of one
// write sees the same settings.
std::shared_ptr<const Json> get_lirane_config();
void release_lirane_config();

// Writes a text output: "\n" becomes the platform's line separator, the text is encoded
// strictly in `encoding`, and the file is replaced atomically (an existing file of the same
// name is overwritten, never left half-written).
void write_text_output(const std::filesystem::path& path, std::string_view text,
                       const std::string& encoding);

} // namespace lirane
