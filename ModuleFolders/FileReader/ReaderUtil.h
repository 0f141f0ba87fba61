#pragma once

#include "ModuleFolders/Cache/CacheFile.h"

#include <string>
#include <string_view>
#include <vector>

namespace lirane {

// Markers of texts that were not identified (in place of language codes).
namespace lang_marker {
inline constexpr const char* NO_TEXT = "no_text";
inline constexpr const char* UNKNOWN = "un";
inline constexpr const char* SYMBOLS_ONLY = "symbols_only";
inline constexpr const char* SYMBOLS_ONLY_AGAIN = "symbols_only_again";
inline constexpr const char* UNKNOWN_AGAIN = "un_again";
} // namespace lang_marker

// The identification of one text: codes best first (at most 4) or one marker; the score is
// the best probability minus the second best (the best alone without a second); raw is the
// best probability. Markers carry -1 in both.
struct LanguageResult {
    std::vector<std::string> codes;
    double score = -1.0;
    double raw = -1.0;
};

// Codes of languages not written in Latin letters.
bool is_non_latin_code(std::string_view code);

// Identifies each text in order. Loads the shared detector when a text needs it.
std::vector<LanguageResult> detect_language_with_fasttext(const std::vector<std::string>& texts);

// Identifies every item of a file: a positive score sets its lang_code, anything else
// marks it EXCLUDED (whatever status it had). During a read the work goes to the read's
// IdentificationPool, and the results are there once the pool has finished.
void detect_file_languages(CacheFile& file);

// The text a file falls back on when no language passes the confidence rules.
std::string make_final_detect_text(const CacheItem& item);

// Fills language_stats and lc_language_stats of the file from its identified items.
void compute_language_stats(CacheFile& file);

} // namespace lirane
