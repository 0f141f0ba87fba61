#pragma once

#include <stdexcept>
#include <string>

namespace lirane {

enum class TranslationStatus : int {
    UNTRANSLATED = 0,
    TRANSLATED = 1,
    POLISHED = 2,
    EXCLUDED = 7, // never sent to a model
};

// A cache file or record that cannot be read; the message names the file (when known) and
// where in it the fault is.
struct CacheFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The platform's line separator, the default line ending of a file record.
#ifdef _WIN32
inline constexpr const char* PLATFORM_LINE_SEPARATOR = "\r\n";
#else
inline constexpr const char* PLATFORM_LINE_SEPARATOR = "\n";
#endif

} // namespace lirane
