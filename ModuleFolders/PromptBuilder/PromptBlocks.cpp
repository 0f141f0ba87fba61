#include "ModuleFolders/PromptBuilder/PromptBlocks.h"

#include "Base/JsonFields.h"
#include "Base/Regex.h"
#include "ModuleFolders/TextProcessor/ReplacementRules.h"
#include "ModuleFolders/TextProcessor/UnicodeText.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace lirane {

namespace {

std::vector<std::string> strings_of(const Json& texts) {
    std::vector<std::string> values;
    for (const auto& [key, value] : texts.items()) {
        if (value.is_string()) {
            values.push_back(value.get<std::string>());
        }
    }
    return values;
}

// The glossary terms and exclusion patterns are the same for every chunk of a task, and
// compiling them for every chunk cost more than building the rest of the prompt once a
// glossary had a few hundred entries. Patterns that do not compile are not kept, so they
// fail again where they are used. Bounded, as the tables can change between tasks.
Regex compiled(const std::string& pattern, unsigned options = 0) {
    constexpr std::size_t MAX_PATTERNS = 10000;
    static std::mutex mutex;
    static std::map<std::pair<std::string, unsigned>, Regex> patterns;
    auto key = std::make_pair(pattern, options);
    {
        std::lock_guard lock(mutex);
        if (const auto found = patterns.find(key); found != patterns.end()) {
            return found->second;
        }
    }
    Regex regex(pattern, options);
    std::lock_guard lock(mutex);
    if (patterns.size() >= MAX_PATTERNS) {
        patterns.clear();
    }
    patterns.emplace(std::move(key), regex);
    return regex;
}

} // namespace

std::string glossary_block(const Json& entries, const Json& texts, bool chinese) {
    if (!entries.is_array()) {
        return {};
    }
    const std::vector<std::string> values = strings_of(texts);
    std::vector<const Json*> used;
    for (const Json& entry : entries) {
        const Regex term = compiled(escape_pattern(string_or(entry, "src")), Regex::CASELESS);
        if (std::any_of(values.begin(), values.end(),
                        [&](const std::string& text) { return term.search(text); })) {
            used.push_back(&entry);
        }
    }
    // An entry without a term matches everything; alone it says nothing.
    if (used.empty() || (used.size() == 1 && string_or(*used[0], "src").empty())) {
        return {};
    }
    std::string block = chinese ? "\n###术语表\n原文|译文|备注"
                                : "\n###Glossary\nOriginal Text|Translation|Remarks";
    for (const Json* entry : used) {
        const std::string info = string_or(*entry, "info");
        block += fmt::format("\n{}|{}|{}", string_or(*entry, "src"), string_or(*entry, "dst"),
                             info.empty() ? std::string(" ") : info);
    }
    return block;
}

std::string non_translation_block(const Json& entries, const Json& texts, bool chinese) {
    if (!entries.is_array()) {
        return {};
    }
    const std::vector<std::string> values = strings_of(texts);
    std::vector<std::pair<std::string, std::string>> markers; // marker, remark
    auto add = [&](std::string marker, const std::string& info) {
        if (std::none_of(markers.begin(), markers.end(),
                         [&](const auto& known) { return known.first == marker; })) {
            markers.emplace_back(std::move(marker), info);
        }
    };
    for (const Json& entry : entries) {
        const std::string info = string_or(entry, "info");
        if (const std::string pattern = strip_text(string_or(entry, "regex")); !pattern.empty()) {
            std::optional<Regex> regex;
            try {
                regex.emplace(compiled(pattern));
            } catch (const RegexError&) {
                continue; // the table page shows the broken pattern; the prompt just omits it
            }
            for (const std::string& text : values) {
                for (const RegexMatch& match : regex->find_all(text)) {
                    add(std::string(match.str()), info);
                }
            }
        } else if (std::string marker = strip_text(string_or(entry, "markers")); !marker.empty()) {
            if (std::any_of(values.begin(), values.end(), [&](const std::string& text) {
                    return text.find(marker) != std::string::npos;
                })) {
                add(std::move(marker), info);
            }
        }
    }
    if (markers.empty()) {
        return {};
    }
    std::string block = chinese ? "\n###禁翻表，以下特殊标记符无需翻译\n特殊标记符|备注"
                                : "\n###Non-Translation List,Leave the following marked content "
                                  "untranslated\nSpecial marker|Remarks";
    for (const auto& [marker, info] : markers) {
        block += "\n" + marker + "|" + info;
    }
    return block;
}

} // namespace lirane
