#pragma once

#include "Base/LanguageStat.h"

#include <string>
#include <vector>

namespace lirane {

// The three ways the program names a language: the names of the settings ("japanese"), the
// codes of the language detector ("ja") and the display names of prompts and logs.
namespace TranslatorUtil {

struct DisplayNames {
    std::string source_english;
    std::string source_chinese;
    std::string target_english;
    std::string target_chinese;
};

// The names of the languages as the settings store them ("japanese", ...); a source language
// may also be "auto".
std::vector<std::string> language_names();

// "zh", "zh-cn", "zh-Hans" -> "chinese_simplified"; "zh-tw", "yue", "zh-Hant" ->
// "chinese_traditional"; the codes of the known languages -> their names; anything else
// (names included) unchanged.
std::string map_language_code_to_name(const std::string& text);
// Known names -> their codes; anything else unchanged.
std::string map_language_name_to_code(const std::string& text);

// The language of one file's chunks: the configured one, unless it is "auto"; then the
// file's most frequent detected language, or the next one when that is the target; "un"
// when none is left. A name in the first case, a code otherwise.
std::string get_source_language_for_file(const std::string& source_language,
                                         const std::string& target_language,
                                         const std::vector<LanguageStat>& language_stats);

// True for the two Chinese targets, which select the Chinese wording of every prompt.
bool is_chinese_target(const std::string& target_language);

// English and Simplified Chinese names of the source (from the Unicode CLDR data of ICU) and
// of the target (from the program's own table).
DisplayNames get_language_display_names(const std::string& source_language,
                                        const std::string& target_language);

} // namespace TranslatorUtil

} // namespace lirane
