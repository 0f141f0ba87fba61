/*
 * Holds the single tests an answer must pass, each returning true for a pass. They compare two
 * maps, source and answer, that share row keys counted from "0", while the numbers written inside
 * the answers count from 1. answer_at and text_or_none fetch the answer to a row and turn a
 * missing or non-text value into an empty text, so several tests can go on without checking types.
 * The similarity and residue tests work on whole characters, not bytes, since the texts are UTF-8.
 */
#include "ModuleFolders/ResponseChecker/ResponseChecks.h"

#include "Base/Base.h"
#include "Base/JsonFields.h"
#include "Base/Regex.h"
#include "Base/StringUtil.h"
#include "ModuleFolders/TextProcessor/UnicodeText.h"
#include "ModuleFolders/TranslatorUtil/TranslatorUtil.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

namespace lirane::response_checks {

namespace {

constexpr double RETURN_TO_ORIGINAL_THRESHOLD = 0.85;

bool starts_with(std::string_view text, std::string_view start) {
    return text.starts_with(start);
}

// Counts occurrences that do not overlap. The part must not be empty, or the search would never
// advance.
std::size_t count_of(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// A CJK unified ideograph (U+4E00 to U+9FFF): three UTF-8 bytes from E4 B8 80 to E9 BF BF.
bool is_ideograph(CharacterKey character) {
    // The comparison works because longer UTF-8 sequences give larger keys: U+4E2D is E4 B8 AD and
    // lies inside, a two-byte character falls below and a four-byte one above.
    return character >= 0xE4B880 && character <= 0xE9BFBF;
}

// The answer's value for the source's key. The answer's keys are nearly always the
// source's in the same order, so the same place is tried before a search.
const Json* answer_at(const Json& response_dict, std::size_t place, const std::string& key) {
    if (!response_dict.is_object()) {
        return nullptr;
    }
    const auto& members = response_dict.get_ref<const Json::object_t&>();
    if (place < members.size()) {
        // Access by place relies on an object type that keeps its members in a sequence with
        // random access. The key is still compared, so a reordered answer falls through to the
        // search.
        const auto& member = *(members.begin() + static_cast<std::ptrdiff_t>(place));
        if (member.first == key) {
            return &member.second;
        }
    }
    const auto found = response_dict.find(key);
    return found != response_dict.end() ? &*found : nullptr;
}

// The text of a value, or an empty one when there is no value or it holds no text.
const std::string& text_or_none(const Json* value) {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    return value != nullptr && value->is_string() ? value->get_ref<const std::string&>() : none;
}

// Gives the pattern for runs of a language's own script, or null for a language not listed, which
// the caller takes as nothing to check. The Japanese pattern covers kana only, so kanji left in an
// answer are not found by it.
const Regex* source_language_runs(const std::string& language) {
    static const std::map<std::string, Regex> runs = [] {
        std::map<std::string, Regex> made;
        made.emplace("japanese", Regex(R"([\x{3041}-\x{3096}\x{30A0}-\x{30FF}]+)"));
        made.emplace("korean", Regex(R"([\x{AC00}-\x{D7AF}]+)"));
        made.emplace("chinese_simplified", Regex(R"([\x{4E00}-\x{9FA5}]+)"));
        made.emplace("chinese_traditional",
                     Regex(R"([\x{3400}-\x{4DBF}\x{4E00}-\x{9FFF}\x{F900}-\x{FAFF}]+)"));
        return made;
    }();
    const auto found = runs.find(language);
    return found != runs.end() ? &found->second : nullptr;
}

} // namespace

bool contains_special_chars(const std::string& response_str) {
    // A byte loop: find_first_of searches its set once for every byte of the answer.
    return std::any_of(response_str.begin(), response_str.end(),
                       [](char c) { return c == '<' || c == '>' || c == '/'; });
}

bool check_text_line_count(const Json& source_text_dict, const Json& response_dict) {
    if (source_text_dict.empty() || response_dict.empty() ||
        source_text_dict.size() != response_dict.size()) {
        return false;
    }
    // Equal sizes are not enough: for three rows the answer must hold exactly the keys "0", "1"
    // and "2".
    for (std::size_t i = 0; i < source_text_dict.size(); ++i) {
        if (answer_at(response_dict, i, std::to_string(i)) == nullptr) {
            return false;
        }
    }
    return true;
}

// Rejects null and zero-length texts only; a text of blanks passes here.
bool check_empty_response(const Json& response_dict) {
    for (const auto& [key, value] : response_dict.items()) {
        if (value.is_null() || (value.is_string() && value.get<std::string>().empty())) {
            return false;
        }
    }
    return true;
}

// Row "4" must begin with "5.", which shows that the model kept the rows apart. The dot belongs to
// the comparison, so "10." is not taken for "1.". A value that is not text counts as empty and
// fails. A single row cannot be out of order and is let through without a number.
bool check_dict_order(const Json& source_text_dict, const Json& response_dict) {
    if (source_text_dict.size() == 1 && response_dict.size() == 1) {
        return true;
    }
    for (std::size_t i = 0; i < response_dict.size(); ++i) {
        if (!starts_with(text_or_none(answer_at(response_dict, i, std::to_string(i))),
                         std::to_string(i + 1) + ".")) {
            return false;
        }
    }
    return true;
}

bool check_multiline_text(const Json& source_text_dict, const Json& response_dict) {
    if (source_text_dict.size() == 1 && response_dict.size() == 1) {
        return true;
    }
    static const Regex sub_number(R"(^\s*\d+\.\d+\.,)");
    std::size_t place = 0;
    for (const auto& [key, value] : source_text_dict.items()) {
        const Json* answer_value = answer_at(response_dict, place++, key);
        if (answer_value == nullptr) {
            return false;
        }
        const std::string& source = text_or_none(&value);
        const std::string& answer = text_or_none(answer_value);
        // A line break written as the escape backslash-n in the source file counts as one.
        auto breaks = [](const std::string& text) {
            // Line breaks at either end are trimmed off first, so only those inside the text must
            // match in number.
            const std::string_view trimmed = stripped_view(text);
            return count_of(trimmed, "\n") + count_of(trimmed, "\\n");
        };
        if (breaks(source) != breaks(answer)) {
            return false;
        }
        // The line-by-line comparison below is only for sources with real line breaks; for escaped
        // ones the count is enough.
        if (source.find('\n') == std::string::npos) {
            continue;
        }
        const std::vector<std::string> source_lines = split_lines(source);
        const std::vector<std::string> answer_lines = split_lines(answer);
        for (std::size_t i = 0; i < answer_lines.size(); ++i) {
            // A line counts as blank once its sub-number is removed, and may be blank only where
            // the source line is. For the source "a", blank, "b", the answer lines "1.3.,x",
            // "1.2.," and "1.1.,y" pass, but an empty "1.3.," would fail.
            if (!strip_text(sub_number.replace(answer_lines[i], "", 1)).empty()) {
                continue;
            }
            if (i >= source_lines.size() || !is_blank(source_lines[i])) {
                return false;
            }
        }
    }
    return true;
}

// Returns true when the answer differs enough from the source. The measure is the mean over the
// rows of shared characters divided by all distinct characters of both texts. Fewer than three
// rows are too few to judge and pass.
bool check_dicts_equal(const Json& source_text_dict, const Json& response_dict) {
    if (source_text_dict.size() < 3) {
        return true;
    }
    double similarity_sum = 0;
    std::size_t counted = 0;
    std::size_t place = 0;
    for (const auto& [key, value] : source_text_dict.items()) {
        const std::string& source = text_or_none(&value);
        const std::string& answer = text_or_none(answer_at(response_dict, place++, key));
        const auto source_chars = distinct_character_keys(source);
        // Rows written only in ideographs are left out, as they may rightly look alike in Chinese.
        // An empty source is left out too, which keeps the divisor below above zero.
        if (std::all_of(source_chars.begin(), source_chars.end(), is_ideograph)) {
            continue;
        }
        const auto answer_chars = distinct_character_keys(answer);
        const std::size_t different = symmetric_difference_size(source_chars, answer_chars);
        // Characters found in both texts are counted twice in the sum of sizes, hence the half.
        // For {a,b,c} and {b,c,d}, different is 2, shared is (3+3-2)/2 = 2, all is 4 and the row
        // scores 0.5.
        const std::size_t shared = (source_chars.size() + answer_chars.size() - different) / 2;
        const std::size_t all = source_chars.size() + answer_chars.size() - shared;
        similarity_sum += static_cast<double>(shared) / static_cast<double>(all);
        ++counted;
    }
    // With no row counted the mean is 0, so the check passes.
    const double mean = counted == 0 ? 0.0 : similarity_sum / static_cast<double>(counted);
    return mean < RETURN_TO_ORIGINAL_THRESHOLD;
}

// Works in two passes: whole ranges by pattern, then single characters from the list. The list
// also holds the long vowel mark and the particle "の", so a run made only of these becomes empty
// and is not counted as residue.
std::string remove_punctuation(const std::string& text) {
    static const Regex punctuation_runs(
        R"([\x{3000}-\x{303F}\x{FF01}-\x{FF9F}\x{0500}-\x{052F}]+)");
    static constexpr std::array<std::string_view, 25> punctuation = {
        "(",  ")", "・", "?", "？", "『", "』", "（", "）", "＜", "＞", "·", "～",
        "ー", "@", "＠", "·", ".",  "♡",  "…",  "。", "！", "、", "，", "の"};
    const std::string without_runs = punctuation_runs.replace(text, "");
    std::string cleaned;
    for (const std::string_view character : text_characters(without_runs)) {
        if (std::find(punctuation.begin(), punctuation.end(), character) == punctuation.end()) {
            cleaned += character;
        }
    }
    return cleaned;
}

// Returns true when no source script is left over. Runs of that script are collected from each
// answer and looked up in the source row of the same key; a single hit is enough to fail the
// chunk.
bool detecting_remaining_original_text(const Json& source_text_dict, const Json& response_dict,
                                       const std::string& source_lang) {
    const Regex* runs =
        source_language_runs(TranslatorUtil::map_language_code_to_name(source_lang));
    if (runs == nullptr || source_text_dict.size() < 2) {
        return true;
    }
    // Ruby codes such as \r[助平,すけべい] keep their reading in the answer on purpose.
    static const Regex ruby_code(R"((?:\\r|\[P\d+\])?\[[^,\]]+,[^,\]]*\])");
    std::size_t residue = 0;
    for (const auto& [key, value] : response_dict.items()) {
        const std::string answer = value.is_string() ? value.get<std::string>() : std::string();
        const auto found = runs->find_all(answer);
        if (found.empty()) {
            continue;
        }
        const std::string source = string_or(source_text_dict, key);
        if (ruby_code.search(source)) {
            Base::print("已过滤原文：" + source);
            continue;
        }
        for (const RegexMatch& run : found) {
            const std::string cleaned = remove_punctuation(std::string(run.str()));
            if (cleaned.empty() || source.empty()) {
                continue;
            }
            // A run found whole counts once, otherwise each of its characters found in the source
            // counts. With the source "ねこがいる", the run "ねこ" adds 1, "いぬ" adds 1 for "い", and "ぬ"
            // adds nothing.
            if (source.find(cleaned) != std::string::npos) {
                ++residue;
                continue;
            }
            for (const std::string_view character : text_characters(cleaned)) {
                residue += source.find(character) != std::string::npos ? 1 : 0;
            }
        }
    }
    return residue == 0;
}

// The extracted answer holds a multi-line item as its sub-lines "n.k.,text", k from the line
// count down to 1, one per line (the list block it was sent in is gone by then), so that is the
// form checked here.
bool check_reply_format(const Json& source_text_dict, const Json& response_dict) {
    std::size_t n = 0;
    for (const auto& [key, value] : source_text_dict.items()) {
        // The expected number comes from the row's position in the source, not from its key.
        ++n;
        const auto answer = response_dict.find(key);
        if (answer == response_dict.end() || !answer->is_string()) {
            return false;
        }
        const std::string source = value.is_string() ? value.get<std::string>() : std::string();
        const std::string number = std::to_string(n) + ".";
        if (source.find('\n') == std::string::npos) {
            if (!starts_with(answer->get<std::string>(), number)) {
                return false;
            }
            continue;
        }
        const std::size_t line_count = split_lines(source).size();
        const std::vector<std::string> lines = split_lines(answer->get<std::string>());
        if (lines.size() != line_count) {
            return false;
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // For the second row with three lines, the answer lines must begin with "2.3.,",
            // "2.2.," and "2.1.,": i runs 0, 1, 2 while the number falls from line_count.
            if (!starts_with(lines[i], number + std::to_string(line_count - i) + ".,")) {
                return false;
            }
        }
    }
    return true;
}

// Each recorded placeholder must occur unchanged in the answer with the same key. Only presence is
// tested, not position or number of occurrences. A key missing from the answer fails even when its
// list of records is empty.
bool check_placeholders_exist(const Json& placeholder_order, const Json& response_dict) {
    if (!placeholder_order.is_object() || placeholder_order.empty()) {
        return true;
    }
    for (const auto& [key, records] : placeholder_order.items()) {
        if (!response_dict.contains(key)) {
            return false;
        }
        const std::string answer = string_or(response_dict, key);
        for (const Json& record : records) {
            const std::string placeholder = string_or(record, "placeholder");
            if (!placeholder.empty() && answer.find(placeholder) == std::string::npos) {
                return false;
            }
        }
    }
    return true;
}

} // namespace lirane::response_checks
