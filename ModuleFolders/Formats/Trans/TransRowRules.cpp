/*
 * Decides from a row's text, colour tags and contexts whether it has to keep its original text.
 * is_untranslatable_row tries its rules in order and the first match settles the answer, so the
 * exemptions at the top beat everything below them. Context rules need all contexts to agree, so a
 * single use elsewhere defeats such a rule.
 */
#include "ModuleFolders/Formats/Trans/TransRowRules.h"

#include "Base/Regex.h"
#include "Base/StringUtil.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string_view>

namespace lirane {

namespace {

bool has_tag(const Json& tags, std::string_view colour) {
    return tags.is_array() && std::any_of(tags.begin(), tags.end(), [&](const Json& tag) {
               return tag.is_string() && tag.get_ref<const std::string&>() == colour;
           });
}

// A condition on every context is false when the row has none.
bool all_contexts(const std::vector<std::string>& contexts,
                  const std::function<bool(std::string_view)>& condition) {
    return !contexts.empty() && std::all_of(contexts.begin(), contexts.end(),
                                            [&](const std::string& c) { return condition(c); });
}

bool is_tag_text(std::string_view text) {
    return text.ends_with('>') &&
           (text.starts_with("<infowindow") || text.starts_with("<namePop:"));
}

bool starts(std::string_view context, std::string_view prefix) {
    return context.starts_with(prefix);
}

} // namespace

bool is_free_of_latin_letters(const std::string& text) {
    static const Regex escape_code(R"(\\([a-zA-Z]+)\[.*?\])");
    static const Regex white_space(R"(\s+)");
    // Escape codes go first because their own letters would count: "\C[2]勇者" leaves "勇者" and
    // passes, "\C[2]HP" leaves "HP" and fails.
    const std::string rest = white_space.replace(escape_code.replace(text, ""), "");
    // Bytes of 0x80 and above belong to multi-byte UTF-8 characters and do not count as letters,
    // whatever the locale says, so "é" passes.
    return !rest.empty() && std::none_of(rest.begin(), rest.end(), [](char c) {
        return std::isalpha(static_cast<unsigned char>(c)) != 0 &&
               static_cast<unsigned char>(c) < 0x80;
    });
}

bool is_untranslatable_row(const std::string& text, const Json& tags,
                           const std::vector<std::string>& contexts) {
    if (has_tag(tags, "green") || is_tag_text(text)) {
        return false;
    }
    if (has_tag(tags, "blue")) {
        return true;
    }
    // A red row gets past this rule only when all its contexts are string literals and its text
    // has no ASCII letters; without contexts it stays untranslated.
    if (has_tag(tags, "red") &&
        !(all_contexts(contexts,
                       [](std::string_view c) { return c.find("StringLiteral") != c.npos; }) &&
          is_free_of_latin_letters(text))) {
        return true;
    }
    // A note of nothing but escape codes is caught too, as is_free_of_latin_letters is false when
    // nothing is left.
    if (all_contexts(contexts, [](std::string_view c) { return c.ends_with("note"); }) &&
        !is_free_of_latin_letters(text)) {
        return true;
    }
    for (const std::string_view database : {"Animations", "MapInfos", "Tilesets"}) {
        if (all_contexts(contexts, [&](std::string_view c) { return starts(c, database); })) {
            return true;
        }
    }
    // One database has to cover all contexts: a text used in both "CommonEvents/3/name" and
    // "Troops/1/name" matches neither call.
    const auto names_of = [&](std::string_view database, std::string_view field) {
        return all_contexts(contexts, [&](std::string_view c) {
            return starts(c, database) && c.ends_with(field);
        });
    };
    // The search for "events" is case-sensitive: it finds "Map001/events/3/name" but not
    // "CommonEvents/3/name".
    if (names_of("CommonEvents", "name") || names_of("Troops", "name") ||
        names_of("Actors", "profile") || all_contexts(contexts, [](std::string_view c) {
            return c.ends_with("name") && c.find("events") != c.npos;
        })) {
        return true;
    }
    // Plugin commands stay untouched whatever white space comes before them, the ideographic
    // space that Japanese editors indent with included.
    return trim(text).starts_with("<PLM");
}

} // namespace lirane
