#pragma once

#include <string>
#include <string_view>

namespace lirane {

// The three ways the program names a language: setting names ("japanese"), detector codes
// ("ja") and display names for prompts and logs.
namespace translator_util {

// "zh", "zh-cn", "zh-Hans" -> "chinese_simplified"; "zh-tw", "yue", "zh-Hant" ->
// "chinese_traditional"; the other known codes to their names; anything else unchanged, so
// names pass through.
std::string map_language_code_to_name(std::string_view text);

// The code of a language name; anything else unchanged.
std::string map_language_name_to_code(std::string_view text);

struct LanguageDisplayNames {
    std::string source_en;
    std::string source_zh;
    std::string target_en;
    std::string target_zh;
};

// Display names of a source language (name or code, also "un" and "auto") and a target
// language name.
LanguageDisplayNames get_language_display_names(std::string_view source_language,
                                                std::string_view target_language);

// True for the two Chinese targets, which select the Chinese wording of every prompt.
bool is_chinese_target(std::string_view target_language);

} // namespace translator_util
} // namespace lirane
