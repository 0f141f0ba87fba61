#include "ModuleFolders/Formats/Epub/ElementTags.h"

#include "Base/Regex.h"
#include "Base/Utf8.h"

#include <string>

namespace lirane {

namespace {

// The characters outside ASCII that Unicode case folding makes equal to an ASCII letter.
constexpr std::string_view KELVIN_SIGN = "\u212A"; // folds to "k"
constexpr std::string_view LONG_S = "\u017F";      // folds to "s"

bool is_ascii_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_ascii_alnum(char c) {
    return is_ascii_letter(c) || (c >= '0' && c <= '9');
}

char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Where the name ends when it stands at `at`, compared ignoring case; npos when it does not.
std::size_t name_end(std::string_view markup, std::size_t at, std::string_view name) {
    for (const char c : name) {
        if (at >= markup.size()) {
            return std::string_view::npos;
        }
        if (!is_ascii_letter(c)) {
            if (markup[at] != c) {
                return std::string_view::npos;
            }
            ++at;
        } else if (ascii_lower(markup[at]) == ascii_lower(c)) {
            ++at;
        } else if (ascii_lower(c) == 'k' && markup.substr(at).starts_with(KELVIN_SIGN)) {
            at += KELVIN_SIGN.size();
        } else if (ascii_lower(c) == 's' && markup.substr(at).starts_with(LONG_S)) {
            at += LONG_S.size();
        } else {
            return std::string_view::npos;
        }
    }
    return at;
}

// Whether a letter, digit, "-" or "_" (letters ignoring case) stands at `at`.
bool continues_name(std::string_view markup, std::size_t at) {
    if (at >= markup.size()) {
        return false;
    }
    const char c = markup[at];
    return is_ascii_alnum(c) || c == '-' || c == '_' ||
           markup.substr(at).starts_with(KELVIN_SIGN) || markup.substr(at).starts_with(LONG_S);
}

// Whether a word ends before `at`, the character before it being a letter or a digit: there
// is no further character, or it is not a word character (Unicode letters, digits, "_").
bool word_ends_at(std::string_view text, std::size_t at) {
    if (at >= text.size()) {
        return true;
    }
    const char c = text[at];
    if (static_cast<unsigned char>(c) < 0x80) {
        return !is_ascii_alnum(c) && c != '_';
    }
    static const Regex word_character(R"(^\w)");
    const auto step = utf8_step(text, at);
    return !step.valid || !word_character.search(text.substr(at, step.length));
}

bool is_heading_digit(std::string_view text, std::size_t at) {
    return at < text.size() && text[at] >= '1' && text[at] <= '7';
}

} // namespace

void for_each_tag(std::string_view markup, std::string_view name,
                  const std::function<bool(const ElementTag&)>& visit) {
    std::size_t from = 0;
    for (;;) {
        const std::size_t open = markup.find('<', from);
        if (open == std::string_view::npos) {
            return;
        }
        ElementTag tag{open, 0, open + 1 < markup.size() && markup[open + 1] == '/', false};
        const std::size_t end = name_end(markup, open + (tag.closing ? 2 : 1), name);
        if (end == std::string_view::npos || continues_name(markup, end)) {
            from = open + 1;
            continue;
        }
        const std::size_t close = markup.find('>', end);
        if (close == std::string_view::npos) {
            return; // no tag can end after this one either
        }
        tag.end = close + 1;
        tag.self_closing = markup[close - 1] == '/';
        if (!visit(tag)) {
            return;
        }
        from = tag.end;
    }
}

std::optional<std::string_view> leading_element_name(std::string_view markup) {
    if (markup.size() < 2 || markup[0] != '<' || !is_ascii_letter(markup[1])) {
        return std::nullopt;
    }
    std::size_t end = 2;
    while (end < markup.size() && is_ascii_alnum(markup[end])) {
        ++end;
    }
    if (end < markup.size() && (markup[end] == '-' || markup[end] == '_')) {
        return std::nullopt;
    }
    return markup.substr(1, end - 1);
}

void for_each_element_span(std::string_view document, std::string_view name, bool numbered,
                           const std::function<void(std::size_t, std::size_t)>& visit) {
    std::string opening = "<";
    opening += name;
    std::string closing = "</";
    closing += name;
    std::size_t from = 0;
    for (;;) {
        const std::size_t start = document.find(opening, from);
        if (start == std::string_view::npos) {
            return;
        }
        std::size_t after_name = start + opening.size();
        if (numbered && !is_heading_digit(document, after_name++)) {
            from = start + 1;
            continue;
        }
        if (!word_ends_at(document, after_name)) {
            from = start + 1;
            continue;
        }
        const std::size_t tag_end = document.find('>', after_name);
        if (tag_end == std::string_view::npos) {
            return;
        }
        std::size_t end = std::string_view::npos;
        for (std::size_t at = tag_end + 1;; ++at) {
            at = document.find(closing, at);
            if (at == std::string_view::npos) {
                return; // nor for any later start: its content would begin later still
            }
            std::size_t last = at + closing.size();
            if (numbered && !is_heading_digit(document, last++)) {
                continue;
            }
            if (last < document.size() && document[last] == '>') {
                end = last + 1;
                break;
            }
        }
        visit(start, end);
        from = end;
    }
}

} // namespace lirane
