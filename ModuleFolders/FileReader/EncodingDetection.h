#pragma once

#include <filesystem>
#include <string>

namespace lirane {

// Guesses the character encoding of a plain-text source: uchardet first (taken with full
// confidence), ICU's statistical detector as the fallback. Below `minimum_confidence`, or
// when anything goes wrong, the answer is "utf-8" with a console line saying so. Every name
// returned opens an ICU converter, so it can be used again to write the translation.
std::string detect_file_encoding(const std::filesystem::path& path,
                                 double minimum_confidence = 0.75);

} // namespace lirane
