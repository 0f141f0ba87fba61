#pragma once

#include "Base/Json.h"
#include "ModuleFolders/Cache/ChunkedOutput.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

namespace lirane {

// Writes a text output: "\n" becomes the platform's line separator, the text is encoded
// strictly in `encoding`, and the file is replaced atomically (an existing file of the same
// name is overwritten, never left half-written by a crash of the program). Outputs can be
// written again from the project at any time, so they are not flushed to disk first.
void write_text_output(const std::filesystem::path& path, std::string_view text,
                       const std::string& encoding);

// Writes a text output whose line breaks are already the ones wanted (a format that gives
// its source's line breaks back exactly); otherwise as write_text_output.
void write_text_output_verbatim(const std::filesystem::path& path, std::string_view text,
                                const std::string& encoding);

// As write_text_output_verbatim for a text that `produce` appends to its output piece by
// piece. In UTF-8 each full piece goes to the file at once: a large output is never held
// whole.
void write_text_output_verbatim(const std::filesystem::path& path, const std::string& encoding,
                                const std::function<void(ChunkedOutput&)>& produce);

} // namespace lirane
