#include "ModuleFolders/TextProcessor/CodeSegments.h"

#include "Base/Base.h"
#include "Base/JsonFields.h"
#include "Base/StringUtil.h"
#include "Base/TextFile.h"
#include "ModuleFolders/TextProcessor/ReplacementRules.h"
#include "ModuleFolders/TextProcessor/UnicodeText.h"

#include <fmt/format.h>

#include <algorithm>
#include <mutex>
#include <set>

namespace lirane {

namespace {

void print_warning(const std::string& text) {
    Base::print(text);
}

// The file is read for every chunk; a broken one is reported only the first time, so a task
// does not print the same warning for each of its chunks.
bool first_report(const std::filesystem::path& file) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    const std::lock_guard lock(mutex);
    return reported.insert(file.string()).second;
}

std::vector<std::string> file_patterns(const std::filesystem::path& file) {
    std::vector<std::string> patterns;
    Json list;
    try {
        list = parse_json(read_text_file(file), file.string());
    } catch (const std::exception& failure) {
        if (first_report(file)) {
            print_warning(
                fmt::format("[Warning]: 代码段规则文件无法读取，只使用禁翻表中的规则 '{}': {}",
                            file.string(), failure.what()));
        }
        return patterns;
    }
    if (!list.is_array()) {
        if (first_report(file)) {
            print_warning(
                fmt::format("[Warning]: 代码段规则文件不是 JSON 数组，只使用禁翻表中的规则 "
                            "'{}'",
                            file.string()));
        }
        return patterns;
    }
    for (const Json& element : list) {
        if (std::string pattern = string_or(element, "regex"); !pattern.empty()) {
            patterns.push_back(std::move(pattern));
        }
    }
    return patterns;
}

std::size_t character_count(const Json& records, const char* field) {
    std::size_t count = 0;
    for (const Json& record : records) {
        count += text_characters(record.at(field).get<std::string>()).size();
    }
    return count;
}

std::string joined(const Json& records, const char* field) {
    std::string text;
    for (const Json& record : records) {
        text += record.at(field).get<std::string>();
    }
    return text;
}

std::string arrows(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "↓";
    }
    return text;
}

// Where the placeholders made so far stand in the text. A later pattern that reached into one
// (a user pattern such as "\[\w+\]" takes "[P1]") would hide it from the model, and the answer
// could then never pass the placeholder check.
std::vector<RegexSpan> placeholder_spans(const std::string& text, const Json& records) {
    std::vector<RegexSpan> spans;
    for (const Json& record : records) {
        const std::string placeholder = record.at("placeholder").get<std::string>();
        for (std::size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + placeholder.size())) {
            spans.emplace_back(at, at + placeholder.size());
        }
    }
    return spans;
}

bool overlaps_any(const std::vector<RegexSpan>& spans, const RegexMatch& match) {
    return std::any_of(spans.begin(), spans.end(), [&](const RegexSpan& span) {
        return match.start() < span.second && span.first < match.end();
    });
}

// While the patterns run, each code stands in the text as a mark of its own from the private
// use area, which no text or pattern means; the marks become the model's placeholders once
// every pattern has run, numbered in text order.
std::string mark_of(int index) {
    return "\uE000" + std::to_string(index) + "\uE001";
}

// Replaces the marks by placeholders in the order they stand in the text, so that the n-th
// placeholder of a text always stands for its n-th code whichever pattern found it; arrows
// differ only in length, and "↓" must be the first code. `records` holds the marks and
// comes back in text order holding the placeholders.
std::string number_in_text_order(const std::string& text, Json& records, int first_number,
                                 bool arrow_style) {
    std::vector<std::pair<std::size_t, std::size_t>> places; // (place, record)
    for (std::size_t i = 0; i < records.size(); ++i) {
        places.emplace_back(text.find(records[i].at("placeholder").get<std::string>()), i);
    }
    std::sort(places.begin(), places.end());
    Json ordered = Json::array();
    std::string numbered;
    std::size_t copied = 0;
    int in_text = 0;
    for (const auto& [place, index] : places) {
        Json record = records[index];
        const auto mark = record.at("placeholder").get<std::string>();
        ++in_text;
        const std::string placeholder =
            arrow_style ? arrows(in_text) : fmt::format("[P{}]", first_number + in_text - 1);
        numbered.append(text, copied, place - copied).append(placeholder);
        copied = place + mark.size();
        record["placeholder"] = placeholder;
        ordered.push_back(std::move(record));
    }
    records = std::move(ordered);
    return numbered.append(text, copied);
}

} // namespace

CodeSegments::CodeSegments(const Json& exclusion_list, const std::filesystem::path& regex_file) {
    for (const std::string& pattern : file_patterns(regex_file)) {
        add_pattern(pattern);
    }
    if (!exclusion_list.is_array()) {
        return;
    }
    for (const Json& entry : exclusion_list) {
        if (const std::string regex = string_or(entry, "regex"); !regex.empty()) {
            add_pattern(regex);
        } else if (const std::string markers = string_or(entry, "markers"); !markers.empty()) {
            add_pattern(escape_pattern(markers));
        }
    }
}

void CodeSegments::add_pattern(const std::string& pattern) {
    // The group keeps an alternation inside the pattern from splitting off the white space.
    const std::string wrapped = R"(\s*(?:)" + pattern + R"()\s*)";
    try {
        patterns_.emplace_back(wrapped, Regex::CASELESS | Regex::MULTILINE);
    } catch (const RegexError& failure) {
        print_warning(fmt::format("[Warning]: 代码段正则表达式无法编译，已跳过 '{}': {}", pattern,
                                  failure.what()));
    }
}

std::string CodeSegments::_process_affixes(const std::string& key, std::string text, Json& prefixes,
                                           Json& suffixes) const {
    for (const Regex& pattern : patterns_) {
        try {
            for (auto match = pattern.find(text); match && match->start() == 0 && match->end() > 0;
                 match = pattern.find(text)) {
                prefixes.push_back(
                    {{"prefix", std::string(match->str())}, {"pattern", pattern.pattern()}});
                text.erase(0, match->end());
            }
        } catch (const RegexError& failure) {
            print_warning(fmt::format("[Warning]: 前缀正则匹配出现问题！！ Regex error for prefix "
                                      "pattern '{}' on key '{}': {}",
                                      pattern.pattern(), key, failure.what()));
        }
    }
    for (const Regex& pattern : patterns_) {
        try {
            while (true) {
                const auto matches = pattern.find_all(text);
                if (matches.empty() || matches.back().end() != text.size() ||
                    matches.back().start() == matches.back().end()) {
                    break;
                }
                const auto& last = matches.back();
                suffixes.insert(suffixes.begin(), Json{{"suffix", std::string(last.str())},
                                                       {"pattern", pattern.pattern()}});
                text.erase(last.start());
            }
        } catch (const RegexError& failure) {
            print_warning(fmt::format("[Warning]: 后缀正则匹配出现问题！！ Regex error for suffix "
                                      "pattern '{}' on key '{}': {}",
                                      pattern.pattern(), key, failure.what()));
        }
    }
    // A text made only of codes is sent with (the shorter side of) its codes, so that the model
    // still gets something to answer.
    if (is_blank(text) && (!prefixes.empty() || !suffixes.empty())) {
        const bool give_back_prefixes =
            suffixes.empty() || (!prefixes.empty() && character_count(prefixes, "prefix") <=
                                                          character_count(suffixes, "suffix"));
        if (give_back_prefixes) {
            text = joined(prefixes, "prefix") + text;
            prefixes = Json::array();
        } else {
            text += joined(suffixes, "suffix");
            suffixes = Json::array();
        }
    }
    return text;
}

void CodeSegments::_replace_special_placeholders(Json& texts, Json& placeholder_order,
                                                 bool arrow_style) const {
    int made = 0;
    for (auto& [key, value] : texts.items()) {
        if (!value.is_string()) {
            continue;
        }
        std::string text = value.get<std::string>();
        Json records = Json::array();
        const int first_number = made + 1;
        for (const Regex& pattern : patterns_) {
            if (made >= MAX_PLACEHOLDERS) {
                break;
            }
            try {
                const std::vector<RegexSpan> taken = placeholder_spans(text, records);
                std::string replaced;
                std::size_t copied = 0;
                for (const RegexMatch& match : pattern.find_all(text)) {
                    if (made >= MAX_PLACEHOLDERS) {
                        break;
                    }
                    if (overlaps_any(taken, match)) {
                        continue;
                    }
                    ++made;
                    const std::string mark = mark_of(made);
                    records.push_back({{"placeholder", mark},
                                       {"original", std::string(match.str())},
                                       {"pattern", pattern.pattern()}});
                    replaced.append(text, copied, match.start() - copied).append(mark);
                    copied = match.end();
                }
                text = replaced.append(text, copied);
            } catch (const RegexError& failure) {
                print_warning(
                    fmt::format("[Warning]: 占位正则替换出现问题！！ pattern '{}' on key '{}': {}",
                                pattern.pattern(), key, failure.what()));
            }
        }
        value = number_in_text_order(text, records, first_number, arrow_style);
        placeholder_order[key] = std::move(records);
    }
}

std::string CodeSegments::_restore_special_placeholders(const std::string& key, std::string text,
                                                        const Json& records) {
    // In text order: arrow placeholders differ only in length, and two adjacent codes ("↓" then
    // "↓↓", written "↓↓↓") come back in their order only when the shorter, earlier one is
    // taken first.
    for (const Json& record : records) {
        const std::string placeholder = record.at("placeholder").get<std::string>();
        const std::string original = record.at("original").get<std::string>();
        const std::size_t at = text.find(placeholder);
        if (at == std::string::npos) {
            print_warning(fmt::format("[Warning]: Placeholder '{}' not found in text for key '{}' "
                                      "during restoration. Original: '{}'",
                                      placeholder, key, original));
            continue;
        }
        text.replace(at, placeholder.size(), original);
    }
    return text;
}

std::string CodeSegments::_restore_affixes(const std::string& text, const Json& prefixes,
                                           const Json& suffixes) {
    return joined(prefixes, "prefix") + text + joined(suffixes, "suffix");
}

} // namespace lirane
