#pragma once

#include "ModuleFolders/Cache/CacheProject.h"

#include <string>
#include <vector>

namespace lirane {

struct SearchResult {
    std::string storage_path;
    std::size_t row = 0; // position of the item in its file, from 1
    CacheItemPtr item;
};

enum class SearchScope { ALL, SOURCE, TRANSLATION, POLISH };

// The items of the project whose text in `scope` contains `query` (a regular expression when
// `is_regex`; an invalid one is reported and finds nothing). With `flagged_only`, only items
// whose translation or polished text the language check flagged in that scope; a blank query
// then lists them all.
std::vector<SearchResult> search_project(const CacheProject& project, const std::string& query,
                                         SearchScope scope, bool is_regex, bool flagged_only);

} // namespace lirane
