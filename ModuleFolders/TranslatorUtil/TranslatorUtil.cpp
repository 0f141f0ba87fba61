/*
 * Converts languages between setting names, codes and display names, with one constant table that
 * two lookups scan from the front. The two mapping functions hand back text they do not know
 * unchanged, so a value can go through them whichever form it already has. Display names of the
 * source come from ICU first and from the table only where ICU has none, while those of the target
 * come from the table alone. The one piece of mutable state is a process-wide cache of ICU names
 * behind a mutex.
 */
#include "ModuleFolders/TranslatorUtil/TranslatorUtil.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <array>
#include <map>
#include <mutex>
#include <utility>

namespace lirane::TranslatorUtil {

namespace {

// by_name compares `name` and by_code compares `code`, both exactly and with case, and the first
// match wins; so either must stay unique in the table.
struct Language {
    const char* name;
    const char* english;
    const char* chinese;
    const char* code;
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

// The pointer leads into the constant table and stays valid for the whole run; null means the name
// is unknown.
const Language* by_name(const std::string& name) {
    for (const auto& language : LANGUAGES) {
        if (name == language.name) {
            return &language;
        }
    }
    return nullptr;
}

const Language* by_code(const std::string& code) {
    for (const auto& language : LANGUAGES) {
        if (code == language.code) {
            return &language;
        }
    }
    return nullptr;
}

// The CLDR display name of a language code in another language; empty when the data has
// none (ICU then echoes the code itself).
std::string looked_up_cldr_name(const std::string& code, const char* in_language) {
    // ICU calls do nothing when the status they are given already holds a failure, so it has to
    // start at zero.
    UErrorCode status = U_ZERO_ERROR;
    const auto locale = icu::Locale::forLanguageTag(code, status);
    if (U_FAILURE(status) || locale.isBogus() || std::string(locale.getLanguage()).empty()) {
        return {};
    }
    icu::UnicodeString display;
    locale.getDisplayName(icu::Locale(in_language), display);
    std::string text;
    display.toUTF8String(text);
    // Both comparisons are needed: parsing the tag normalizes its case, so an unknown code in
    // capitals can be echoed in small letters, which only the comparison with the locale's
    // language catches.
    return text.empty() || text == code || text == locale.getLanguage() ? std::string() : text;
}

// ICU builds a display name from its locale data on every call, and every request's prompt
// names its languages, so each name is looked up once.
std::string cldr_name(const std::string& code, const char* in_language) {
    // The lock is held through the ICU lookup, so two threads never look up the same name twice.
    // Empty results are stored too, and the name is returned as a copy made under the lock.
    static std::mutex mutex;
    static std::map<std::pair<std::string, std::string>, std::string> names;
    std::pair<std::string, std::string> key(code, in_language);
    const std::lock_guard lock(mutex);
    if (const auto found = names.find(key); found != names.end()) {
        return found->second;
    }
    return names.emplace(std::move(key), looked_up_cldr_name(code, in_language)).first->second;
}

} // namespace

std::vector<std::string> language_names() {
    std::vector<std::string> names;
    for (const auto& language : LANGUAGES) {
        names.emplace_back(language.name);
    }
    return names;
}

// The aliases come before the table, which itself holds only "zh" and "zh-Hant" for Chinese.
// Matching is exact: "zh-CN" is not an alias and comes back as it is.
std::string map_language_code_to_name(const std::string& text) {
    if (text == "zh" || text == "zh-cn" || text == "zh-Hans") {
        return "chinese_simplified";
    }
    if (text == "zh-tw" || text == "yue" || text == "zh-Hant") {
        return "chinese_traditional";
    }
    if (const auto* language = by_code(text)) {
        return language->name;
    }
    return text;
}

// Not a strict inverse of map_language_code_to_name, since aliases collapse: "zh-tw" becomes
// "chinese_traditional", which becomes "zh-Hant".
std::string map_language_name_to_code(const std::string& text) {
    const auto* language = by_name(text);
    return language ? language->code : text;
}

// Relies on the statistics being sorted with the most frequent language first; the order is not
// checked here. With "auto", target "japanese" and detected "ja", "en", the result is "en".
std::string get_source_language_for_file(const std::string& source_language,
                                         const std::string& target_language,
                                         const std::vector<LanguageStat>& language_stats) {
    if (source_language != "auto") {
        return source_language;
    }
    if (language_stats.empty()) {
        return "un";
    }
    const auto& first = language_stats.front().code;
    // The detected code is turned into a name first because the target is given as a setting name;
    // comparing "ja" with "japanese" directly would never match.
    if (map_language_code_to_name(first) == target_language) {
        return language_stats.size() > 1 ? language_stats[1].code : "un";
    }
    return first;
}

bool is_chinese_target(const std::string& target_language) {
    return target_language == "chinese_simplified" || target_language == "chinese_traditional";
}

DisplayNames get_language_display_names(const std::string& source_language,
                                        const std::string& target_language) {
    DisplayNames names;
    // The source may be a name or a code. "un" and "auto" are not in the table, so they pass
    // through unchanged and reach the two tests below.
    const auto code = map_language_name_to_code(source_language);
    if (code == "un") {
        names.source_english = "UnspecifiedLanguage";
        names.source_chinese = "未指定的语言";
    } else if (code == "auto") {
        names.source_english = "Auto Detect";
        names.source_chinese = "自动检测";
    } else {
        names.source_english = cldr_name(code, "en");
        names.source_chinese = cldr_name(code, "zh_Hans");
        // Each display name falls back on its own: the table's name if the code is known,
        // otherwise the bare code, so neither is left empty for a non-empty code.
        const auto* known = by_code(code);
        if (names.source_english.empty()) {
            names.source_english = known ? known->english : code;
        }
        if (names.source_chinese.empty()) {
            names.source_chinese = known ? known->chinese : code;
        }
    }
    // Looked up by setting name only; any other text, a code such as "ja" included, is shown as
    // given in both languages.
    if (const auto* target = by_name(target_language)) {
        names.target_english = target->english;
        names.target_chinese = target->chinese;
    } else {
        names.target_english = names.target_chinese = target_language;
    }
    return names;
}

} // namespace lirane::TranslatorUtil
