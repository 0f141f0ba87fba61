/*
 * Tells a JSON object keyed by program message identifiers from a table keyed by source texts. One
 * pass over the root's members checks the characters of each name and compares each value with its
 * name. The flags gathered on the way are combined at the end, so a single member that fails
 * decides the answer.
 */
#include "ModuleFolders/Formats/Mtool/KeyCatalogue.h"

#include <algorithm>

namespace lirane {

namespace {

bool is_ascii_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_identifier_character(char c) {
    return is_ascii_letter(c) || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
}

// Words joined the way identifiers join them: "a.b", "a_b", "a-b" or "aB".
bool joins_words(std::string_view key) {
    for (std::size_t i = 1; i < key.size(); ++i) {
        const char c = key[i];
        // In "errorTitle" the T after r joins two words; "Title" and "OK" have no capital after a
        // small letter. Starting at index 1 keeps a leading underscore from counting.
        if (c == '.' || c == '_' || c == '-' ||
            (c >= 'A' && c <= 'Z' && key[i - 1] >= 'a' && key[i - 1] <= 'z')) {
            return true;
        }
    }
    return false;
}

} // namespace

bool is_identifier_key(std::string_view key) {
    return !key.empty() && (is_ascii_letter(key.front()) || key.front() == '_') &&
           std::all_of(key.begin(), key.end(), is_identifier_character);
}

bool is_key_catalogue(const JsonDocument& document) {
    if (document.root().kind != JsonNode::Kind::Object) {
        return false;
    }
    bool any_member = false;
    bool all_identifiers = true;
    bool any_joined = false;
    document.for_each_child(document.root(), [&](const JsonNode& member) {
        if (!all_identifiers) {
            return;
        }
        const std::string key = document.key(member);
        all_identifiers = member.kind == JsonNode::Kind::String && is_identifier_key(key) &&
                          document.string_value(member) != key;
        any_joined = any_joined || joins_words(key);
        any_member = true;
    });
    return any_member && all_identifiers && any_joined;
}

} // namespace lirane
