/*
 * Walks the project's files and items in order and collects the items that match, so results keep
 * that order. A regular expression is compiled once before the walk. For each item the language
 * flag is tested first, when asked for, and the text of the chosen scope after it.
 */
#include "ModuleFolders/Cache/ProjectSearch.h"

#include "Base/Base.h"
#include "Base/Console.h"
#include "Base/Regex.h"
#include "Base/StringUtil.h"

#include <optional>

namespace lirane {

std::vector<SearchResult> search_project(const CacheProject& project, const std::string& query,
                                         SearchScope scope, bool is_regex, bool flagged_only) {
    std::vector<SearchResult> results;
    std::optional<Regex> pattern;
    // A blank query is never compiled: the loop below handles it without calling matches().
    if (is_regex && !is_blank(query)) {
        try {
            pattern.emplace(query);
        } catch (const RegexError& e) {
            Base::error(std::string("无效的正则表达式: ") + Console::escape(e.what()));
            return results;
        }
    }
    auto matches = [&](const std::string& text) {
        // Empty text never matches, even with a pattern such as "a*" that accepts an empty string.
        if (text.empty()) {
            return false;
        }
        return pattern ? pattern->search(text) : text.find(query) != std::string::npos;
    };
    auto is_flagged = [&](const CacheItem& item) {
        const bool translation = item.get_extra("language_mismatch_translation", false) == true;
        const bool polish = item.get_extra("language_mismatch_polish", false) == true;
        switch (scope) {
        case SearchScope::TRANSLATION:
            return translation;
        case SearchScope::POLISH:
            return polish;
        case SearchScope::ALL:
            return translation || polish;
        // Source text has no flag of its own, so flagged_only with this scope finds nothing, even
        // for a blank query.
        case SearchScope::SOURCE:
            break;
        }
        return false;
    };

    const bool blank_query = is_blank(query);
    for (const auto& file : project.files()) {
        const auto storage_path = file->storage_path();
        const auto items = file->items();
        for (std::size_t row = 0; row < items.size(); ++row) {
            const auto& item = items[row];
            if (flagged_only && !is_flagged(*item)) {
                continue;
            }
            bool found = false;
            if (blank_query) {
                // A blank query lists each item that passed the flag test above, or nothing when
                // flagged_only is off.
                found = flagged_only;
            } else {
                switch (scope) {
                case SearchScope::ALL:
                    found = matches(item->source_text()) || matches(item->translated_text()) ||
                            matches(item->polished_text());
                    break;
                case SearchScope::SOURCE:
                    found = matches(item->source_text());
                    break;
                case SearchScope::TRANSLATION:
                    found = matches(item->translated_text());
                    break;
                case SearchScope::POLISH:
                    found = matches(item->polished_text());
                    break;
                }
            }
            if (found) {
                // Skipped items count too: the third item of a file is row 3 even if the first two
                // did not match.
                results.push_back({storage_path, row + 1, item});
            }
        }
    }
    return results;
}

} // namespace lirane
