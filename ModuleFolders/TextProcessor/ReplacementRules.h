#pragma once

#include "Base/Json.h"
#include "Base/JsonFields.h"
#include "Base/Regex.h"

#include <optional>
#include <string>
#include <vector>

namespace lirane {

// A user's replacement table (`pre_translation_data` or `post_translation_data`): entries with
// `src`, `dst` and `regex`. A rule with a non-empty `regex` replaces every match by `dst`, read
// as a template (\1, \g<n>, \g<name>, \n, \t, \\); any other rule replaces every occurrence of
// a non-empty `src` by `dst`.
class ReplacementRules {
public:
    // What becomes of a rule whose expression (or template) is unusable. The translation
    // processor drops the rule; the polishing processor keeps it as a plain `src` rule.
    enum class OnBadPattern { SKIP_RULE, USE_SOURCE_TEXT };

    ReplacementRules(const Json& rules, OnBadPattern on_bad_pattern);

    // The rules in list order, each applied to the result of the one before.
    std::string apply(std::string text) const;

    bool empty() const { return rules_.empty(); }

private:
    struct Rule {
        std::string src;
        std::string dst;
        std::optional<Regex> regex;
    };

    std::vector<Rule> rules_;
};

// A boolean setting, its default when unset or not a boolean.
bool config_switch(const Json& config, const char* key);

} // namespace lirane
