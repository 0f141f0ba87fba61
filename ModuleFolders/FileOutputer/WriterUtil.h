#pragma once

#include "Base/Json.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace lirane {

// Writes a text output: "\n" becomes the platform's line separator, the text is encoded
// strictly in `encoding`, and the file is replaced atomically (an existing file of the same
// name is overwritten, never left half-written).
void write_text_output(const std::filesystem::path& path, std::string_view text,
                       const std::string& encoding);

// Writes a text output whose line breaks are already the ones wanted (a format that gives
// its source's line breaks back exactly); otherwise as write_text_output.
void write_text_output_verbatim(const std::filesystem::path& path, std::string_view text,
                                const std::string& encoding);

} // namespace lirane
