#include "ModuleFolders/FileReader/HtmlText.h"

#include <array>
#include <gumbo.h>
#include <memory>
#include <optional>

namespace lirane {

namespace {

void append_text(const GumboNode* node, std::string& out) {
    switch (node->type) {
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_WHITESPACE:
    case GUMBO_NODE_CDATA:
        out += node->v.text.text;
        break;
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE: {
        const GumboVector& children = node->v.element.children;
        for (unsigned i = 0; i < children.length; ++i) {
            append_text(static_cast<const GumboNode*>(children.data[i]), out);
        }
        break;
    }
    case GUMBO_NODE_DOCUMENT: {
        const GumboVector& children = node->v.document.children;
        for (unsigned i = 0; i < children.length; ++i) {
            append_text(static_cast<const GumboNode*>(children.data[i]), out);
        }
        break;
    }
    default: // comments
        break;
    }
}

std::string parsed_text(std::string_view fragment) {
    GumboOptions options = kGumboDefaultOptions;
    // Parsed as the content of a <body>, so no <head> handling moves text around.
    options.fragment_context = GUMBO_TAG_BODY;
    std::unique_ptr<GumboOutput, void (*)(GumboOutput*)> output(
        gumbo_parse_with_options(&options, fragment.data(), fragment.size()),
        [](GumboOutput* parsed) { gumbo_destroy_output(&kGumboDefaultOptions, parsed); });
    std::string text;
    append_text(output->root, text);
    return text;
}

bool is_ascii_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_html_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

// Elements whose content is not plain markup (raw text, tables that move text, foreign
// content, frames, the document structure): their texts need the full parser.
bool is_special_element(std::string_view name) {
    static constexpr std::array<std::string_view, 36> SPECIAL{
        "body",      "caption", "col",      "colgroup", "frame",    "frameset",
        "head",      "html",    "iframe",   "image",    "isindex",  "listing",
        "math",      "noembed", "noframes", "noscript", "optgroup", "option",
        "plaintext", "pre",     "script",   "select",   "style",    "svg",
        "table",     "tbody",   "td",       "template", "textarea", "tfoot",
        "th",        "thead",   "title",    "tr",       "xmp",      "object"};
    for (const auto special : SPECIAL) {
        if (name == special) {
            return true;
        }
    }
    return false;
}

// Text with tags removed, for fragments made of text and ordinary start and end tags, where
// the parser would keep every text in order. Anything else (character references, comments,
// special elements, a tag cut off by the end) gives nullopt.
std::optional<std::string> strip_plain_tags(std::string_view html) {
    if (html.find('&') != std::string_view::npos || html.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    std::string text;
    std::size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        const bool end_tag =
            c == '<' && i + 2 < html.size() && html[i + 1] == '/' && is_ascii_letter(html[i + 2]);
        const bool start_tag = c == '<' && i + 1 < html.size() && is_ascii_letter(html[i + 1]);
        if (!start_tag && !end_tag) {
            if (c == '<' && i + 1 < html.size() &&
                (html[i + 1] == '!' || html[i + 1] == '?' || html[i + 1] == '/')) {
                return std::nullopt; // a comment, or what the parser reads as one
            }
            text += c;
            ++i;
            continue;
        }
        std::size_t j = i + (end_tag ? 2 : 1);
        std::string name;
        while (j < html.size() && !is_html_space(html[j]) && html[j] != '/' && html[j] != '>') {
            const char n = html[j++];
            name += (n >= 'A' && n <= 'Z') ? static_cast<char>(n - 'A' + 'a') : n;
        }
        if (is_special_element(name)) {
            return std::nullopt;
        }
        // Attributes, as the tokenizer reads them: only a quoted value may hold ">", and
        // only "=" after an attribute name begins a value.
        enum class State { BEFORE_NAME, NAME, AFTER_NAME, BEFORE_VALUE, VALUE };
        State state = State::BEFORE_NAME;
        for (; j < html.size() && html[j] != '>'; ++j) {
            const char a = html[j];
            const bool space = is_html_space(a);
            switch (state) {
            case State::BEFORE_NAME:
                state = space || a == '/' ? State::BEFORE_NAME : State::NAME;
                break;
            case State::NAME:
            case State::AFTER_NAME:
                if (a == '=') {
                    state = State::BEFORE_VALUE;
                } else if (a == '/') {
                    state = State::BEFORE_NAME;
                } else {
                    state = space ? State::AFTER_NAME : State::NAME;
                }
                break;
            case State::BEFORE_VALUE:
                if (a == '"' || a == '\'') {
                    j = html.find(a, j + 1);
                    if (j == std::string_view::npos) {
                        return std::nullopt;
                    }
                    state = State::BEFORE_NAME;
                } else if (!space) {
                    state = State::VALUE;
                }
                break;
            case State::VALUE:
                state = space ? State::BEFORE_NAME : State::VALUE;
                break;
            }
        }
        if (j >= html.size()) {
            return std::nullopt;
        }
        i = j + 1;
    }
    return text;
}

} // namespace

std::string html_fragment_text(std::string_view fragment) {
    // Two searches rather than find_first_of, which searches its set once for every byte.
    if (fragment.find('<') == std::string_view::npos &&
        fragment.find('&') == std::string_view::npos) {
        return std::string(fragment);
    }
    if (auto text = strip_plain_tags(fragment)) {
        return std::move(*text);
    }
    return parsed_text(fragment);
}

} // namespace lirane
