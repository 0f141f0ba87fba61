/*
 * Cuts bracketed speaker names off the front of a text by scanning its bytes. Both functions find
 * the last bracket to remove, then use skip_space to drop the white space behind it.
 */
#include "ModuleFolders/FileOutputer/SpeakerPrefix.h"

#include <algorithm>
#include <string_view>

namespace lirane {

namespace {

// Skips ASCII and full-width white space.
std::size_t skip_space(std::string_view text, std::size_t at) {
    while (at < text.size()) {
        if (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r' ||
            text[at] == '\f' || text[at] == '\v') {
            ++at;
        } else if (text.substr(at, 3) == "\xE3\x80\x80") { // U+3000
            at += 3;
        } else {
            break;
        }
    }
    return at;
}

} // namespace

std::string strip_speaker_prefix(const std::string& name, const std::string& text) {
    if (!text.starts_with('[')) {
        return text;
    }
    // With the name "A]B" the second "]" is wanted, so "[X]Y] Hi" becomes "Hi". "[XY] Hi" has one
    // "]" only, so the search below falls back to the first and also gives "Hi".
    const auto wanted = static_cast<std::size_t>(std::count(name.begin(), name.end(), ']')) + 1;
    std::size_t end = std::string::npos;
    std::size_t found = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ']' && ++found == wanted) {
            end = i;
            break;
        }
    }
    if (end == std::string::npos) {
        end = text.find(']');
    }
    if (end == std::string::npos || end == 0) {
        return text;
    }
    return text.substr(skip_space(text, end + 1));
}

std::string strip_bracketed_names(std::size_t count, const std::string& text) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < count; ++n) {
        at = skip_space(text, at);
        if (at >= text.size() || text[at] != '[') {
            return text;
        }
        const auto close = text.find(']', at + 1);
        if (close == std::string::npos) {
            // The original text is returned, not the rest from `at`, so names already passed are
            // kept too.
            return text;
        }
        at = close + 1;
    }
    return text.substr(skip_space(text, at));
}

} // namespace lirane
