/*
 * Translates between setting names, detector codes and display names through one fixed table. The
 * two mapping functions return unknown input unchanged, which lets get_language_display_names
 * accept either a name or a code as source by chaining them. Lookups compare whole strings and are
 * case-sensitive.
 */
#include "ModuleFolders/TextProcessor/TranslatorUtil.h"

#include <array>

namespace lirane::translator_util {

namespace {

struct Language {
    std::string_view name;
    std::string_view english;
    std::string_view chinese;
    std::string_view code;
};

constexpr std::array<Language, 9> LANGUAGES = {{
    {"japanese", "Japanese", "日语", "ja"},
    {"english", "English", "英语", "en"},
    {"korean", "Korean", "韩语", "ko"},
    {"russian", "Russian", "俄语", "ru"},
    {"chinese_simplified", "Simplified Chinese", "简体中文", "zh"},
    {"chinese_traditional", "Traditional Chinese", "繁体中文", "zh-Hant"},
    {"french", "French", "法语", "fr"},
    {"german", "German", "德语", "de"},
    {"spanish", "Spanish", "西班牙语", "es"},
}};

// The result points into the constant table, not at `name`, so it may outlive the string that was
// looked up; an unknown name gives null.
const Language* by_name(std::string_view name) {
    for (const auto& language : LANGUAGES) {
        if (language.name == name) {
            return &language;
        }
    }
    return nullptr;
}

const Language* by_code(std::string_view code) {
    for (const auto& language : LANGUAGES) {
        if (language.code == code) {
            return &language;
        }
    }
    return nullptr;
}

} // namespace

std::string map_language_code_to_name(std::string_view text) {
    // These aliases are tested before the table, which lists one code for each Chinese variant;
    // "zh-cn", "zh-tw" or "yue" would otherwise pass through unmapped.
    if (text == "zh" || text == "zh-cn" || text == "zh-Hans") {
        return "chinese_simplified";
    }
    if (text == "zh-tw" || text == "yue" || text == "zh-Hant") {
        return "chinese_traditional";
    }
    if (const Language* language = by_code(text)) {
        return std::string(language->name);
    }
    return std::string(text);
}

std::string map_language_name_to_code(std::string_view text) {
    if (const Language* language = by_name(text)) {
        return std::string(language->code);
    }
    return std::string(text);
}

// The display names come from the language table; the CLDR names of other detector codes
// arrive with the full language utilities.
LanguageDisplayNames get_language_display_names(std::string_view source_language,
                                                std::string_view target_language) {
    LanguageDisplayNames names;
    // Brings names and codes to one form first: "japanese" becomes "ja" and is mapped back to find
    // its row, while "zh-cn" stays as it is and then maps to "chinese_simplified". A code outside
    // the table is shown as it stands.
    const std::string code = map_language_name_to_code(source_language);
    if (code == "un") {
        names.source_en = "UnspecifiedLanguage";
        names.source_zh = "未指定的语言";
    } else if (code == "auto") {
        names.source_en = "Auto Detect";
        names.source_zh = "自动检测";
    } else if (const Language* language = by_name(map_language_code_to_name(code))) {
        names.source_en = language->english;
        names.source_zh = language->chinese;
    } else {
        names.source_en = code;
        names.source_zh = code;
    }
    // The target is looked up by setting name without code mapping, so a code such as "ja" is
    // displayed as "ja".
    if (const Language* language = by_name(target_language)) {
        names.target_en = language->english;
        names.target_zh = language->chinese;
    } else {
        names.target_en = target_language;
        names.target_zh = target_language;
    }
    return names;
}

bool is_chinese_target(std::string_view target_language) {
    // Expects setting names; a code such as "zh" answers false and has to go through
    // map_language_code_to_name first.
    return target_language == "chinese_simplified" || target_language == "chinese_traditional";
}

} // namespace lirane::translator_util
