/*
 * Turns a JSON table into a list of rules and applies them one after another to a text.
 * Expressions are compiled and tried out in the constructor, so apply only has to choose between
 * the expression and the plain source text of each rule.
 */
#include "ModuleFolders/TextProcessor/ReplacementRules.h"

#include "Base/Base.h"
#include "Base/ConfigKeys.h"
#include "Base/JsonFields.h"

#include <fmt/format.h>

namespace lirane {

bool config_switch(const Json& config, const char* key) {
    const Json value = config_value(config, key);
    // The type is tested first, so a number or a string such as "true" reads as false.
    return value.is_boolean() && value.get<bool>();
}

ReplacementRules::ReplacementRules(const Json& rules, OnBadPattern on_bad_pattern) {
    // A table that is not an array gives no rules, and apply then returns its text unchanged.
    if (!rules.is_array()) {
        return;
    }
    for (const Json& entry : rules) {
        if (!entry.is_object()) {
            continue;
        }
        Rule rule{string_or(entry, "src"), string_or(entry, "dst"), std::nullopt};
        const std::string pattern = string_or(entry, "regex");
        if (!pattern.empty()) {
            try {
                Regex regex(pattern);
                // Replacing in an empty text checks the template once, here, instead of
                // failing on every text later.
                regex.replace("", rule.dst);
                rule.regex = std::move(regex);
            } catch (const RegexError& failure) {
                if (on_bad_pattern == OnBadPattern::SKIP_RULE) {
                    Base::print(fmt::format(
                        "[Warning]: 替换规则的正则表达式无法使用，已跳过该规则 '{}': {}", pattern,
                        failure.what()));
                    continue;
                }
                // The rule goes on without an expression, so apply falls back to `src`; if that is
                // empty as well, the rule does nothing.
                Base::print(
                    fmt::format("警告：编译正则表达式 '{}' 时出错: {}", pattern, failure.what()));
            }
        }
        rules_.push_back(std::move(rule));
    }
}

std::string ReplacementRules::apply(std::string text) const {
    for (const Rule& rule : rules_) {
        if (rule.regex) {
            text = rule.regex->replace(text, rule.dst);
            continue;
        }
        // An empty string is found at every position without moving `from` forward, so the loop
        // below would not end.
        if (rule.src.empty()) {
            continue;
        }
        std::string replaced;
        std::size_t from = 0;
        for (std::size_t at = text.find(rule.src); at != std::string::npos;
             at = text.find(rule.src, from)) {
            replaced.append(text, from, at - from).append(rule.dst);
            // The search goes on behind the match in the old text, so inserted text is not
            // searched again by this rule: "a" to "aa" turns "aba" into "aabaa".
            from = at + rule.src.size();
        }
        replaced.append(text, from);
        text = std::move(replaced);
    }
    return text;
}

} // namespace lirane
