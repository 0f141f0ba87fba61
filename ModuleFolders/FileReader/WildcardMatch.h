#pragma once

#include <string_view>

namespace lirane {

// How names compare: Windows ignores case and treats "/" and "\" alike; elsewhere names
// are compared exactly.
enum class NameRules { EXACT, FOLD_CASE_AND_SEPARATORS };

#ifdef _WIN32
inline constexpr NameRules PLATFORM_NAME_RULES = NameRules::FOLD_CASE_AND_SEPARATORS;
#else
inline constexpr NameRules PLATFORM_NAME_RULES = NameRules::EXACT;
#endif

// Shell-style wildcards over whole names: "*" any run of characters (folder separators
// included), "?" one character, "[abc]", "[a-z]" and "[!abc]" a set; a "[" without its "]"
// is a plain character. Characters, not bytes, are counted: both texts are UTF-8.
bool wildcard_match(std::string_view pattern, std::string_view text,
                    NameRules rules = PLATFORM_NAME_RULES);

} // namespace lirane
