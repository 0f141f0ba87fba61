#include "ModuleFolders/Formats/Epub/EpubBlocks.h"

#include "Base/Regex.h"
#include "Base/StringUtil.h"
#include "Base/Utf8.h"
#include "ModuleFolders/Formats/Epub/ElementTags.h"
#include "ModuleFolders/Formats/Epub/HtmlFragment.h"

#include <fmt/format.h>

#include <optional>
#include <utility>

namespace lirane {

namespace {

// The elements of one kind: "<" name ... ">" and the shortest run up to "</" name ">".
struct BlockKind {
    std::string_view name;
    bool numbered = false; // headings: "h" and a digit from 1 to 7
    // A finding that holds one of these elements is left to that element's own kind.
    std::vector<std::string_view> disqualifying;
};

const std::vector<BlockKind>& block_kinds() {
    static const std::vector<BlockKind> kinds = {
        {"h", true, {}},
        {"li", false, {"p"}},
        {"p", false, {}},
        {"blockquote", false, {}},
        {"text", false, {}},
        {"td", false, {}},
        {"div",
         false,
         {"p", "h1", "h2", "h3", "h4", "h5", "h6", "h7", "li", "text", "blockquote", "td"}},
    };
    return kinds;
}

// The element of that name whose start tag is the first in the markup, up to its own end tag
// (nested elements of the same name counted), so the markup is always a whole element.
std::optional<std::string_view> complete_element(std::string_view markup, std::string_view name) {
    std::optional<std::size_t> start;
    std::optional<std::string_view> found;
    int depth = 0;
    for_each_tag(markup, name, [&](const ElementTag& tag) {
        if (!start) {
            if (tag.closing) {
                return true;
            }
            start = tag.start;
            if (tag.self_closing) {
                found = markup.substr(tag.start, tag.end - tag.start);
                return false;
            }
        }
        if (tag.self_closing) {
            return true;
        }
        depth += tag.closing ? -1 : 1;
        if (depth == 0) {
            found = markup.substr(*start, tag.end - *start);
            return false;
        }
        return true;
    });
    return found;
}

// A shortest match stops at the first end tag of its name, so an element holding others of
// the same name (a list item with a nested list) is cut short; then the innermost element, the
// one that the first end tag closes, is the block. (The outer element's own text stays as it
// is: taking the whole outer element would replace the nested ones with it.)
std::string_view repaired(std::string_view match) {
    const auto name = leading_element_name(match);
    if (!name) {
        return match;
    }
    std::optional<std::size_t> innermost_start;
    int unclosed = 0;
    std::string_view result = match;
    for_each_tag(match, *name, [&](const ElementTag& tag) {
        if (tag.self_closing) {
            return true;
        }
        if (!tag.closing) {
            innermost_start = tag.start;
            ++unclosed;
            return true;
        }
        if (unclosed > 1 && innermost_start) {
            result = match.substr(*innermost_start, tag.end - *innermost_start);
        }
        return false;
    });
    return result;
}

// Whether the node holds a text that is not blank (a text's characters are each blank or not,
// so this is whether the node's whole text is blank, without joining it).
bool has_meaningful_text(HtmlFragment::Node node) {
    if (!HtmlFragment::is_element(node)) {
        return !trim(node->text).empty();
    }
    for (const auto child : HtmlFragment::children_of(node)) {
        if (has_meaningful_text(child)) {
            return true;
        }
    }
    return false;
}

// The innermost element that carries all of the block's text: down through every element
// whose only child with text is one element.
HtmlFragment::Node innermost(HtmlFragment::Node element) {
    for (;;) {
        HtmlFragment::Node only = nullptr;
        int with_text = 0;
        for (const auto child : HtmlFragment::children_of(element)) {
            if (has_meaningful_text(child)) {
                ++with_text;
                only = child;
            }
        }
        if (with_text != 1 || !HtmlFragment::is_element(only)) {
            return element;
        }
        element = only;
    }
}

// The block's text as a reader sees it: the texts joined in order, each run of white space
// between words made one blank (so "a <em>big</em> word" keeps its spaces), trimmed.
std::string block_text(HtmlFragment::Node node) {
    const std::string joined = HtmlFragment::text_of(node);
    const auto is_space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
    };
    std::string text;
    text.reserve(joined.size());
    std::size_t i = 0;
    while (i < joined.size()) {
        while (i < joined.size() && is_space(joined[i])) {
            ++i;
        }
        const std::size_t word_start = i;
        while (i < joined.size() && !is_space(joined[i])) {
            ++i;
        }
        if (i > word_start) {
            if (!text.empty()) {
                text += ' ';
            }
            text.append(joined, word_start, i - word_start);
        }
    }
    return std::string(trim(text));
}

// `match` is a view into `document`.
std::optional<EpubBlock> block_of(std::string_view document, std::string_view match,
                                  const BlockKind& kind) {
    const std::string_view repaired_match = trim(repaired(match));
    const HtmlFragment outer(repaired_match);
    const auto top = outer.first_element();
    if (!top) {
        return std::nullopt;
    }
    const auto element = innermost(top);
    std::string name = outer.name_of(element);
    if (name.empty()) {
        return std::nullopt;
    }

    // The block's markup is taken from the document itself, so the writer finds it again.
    std::string printed;
    std::string_view markup;
    const auto found = complete_element(repaired_match, name);
    if (found) {
        markup = *found;
    } else {
        printed = outer.print(element);
        markup = printed;
    }

    // Markup that is exactly the element read directly gives the same element when read on its
    // own (the direct reader's rules only look at what encloses an element), so it is read once.
    HtmlFragment::Node block_element = nullptr;
    std::optional<HtmlFragment> block;
    if (outer.read_directly() && found &&
        element->start_tag_begin ==
            static_cast<std::size_t>(found->data() - repaired_match.data()) &&
        element->element_end == element->start_tag_begin + found->size()) {
        block_element = element;
    } else {
        block_element = block.emplace(markup).first_element();
        if (!block_element) {
            return std::nullopt;
        }
    }
    std::string text = block_text(block_element);
    if (text.empty()) {
        return std::nullopt;
    }
    if (!kind.disqualifying.empty() &&
        HtmlFragment::contains_element(block_element, kind.disqualifying)) {
        return std::nullopt;
    }
    const std::size_t start =
        found ? static_cast<std::size_t>(found->data() - document.data()) : std::string::npos;
    return EpubBlock{std::string(markup), start, std::move(name), std::move(text)};
}

} // namespace

std::vector<EpubBlock> epub_blocks(std::string_view document) {
    if (const auto bad = first_invalid_utf8(document); bad != std::string_view::npos) {
        throw RegexError(
            fmt::format("The document is not valid UTF-8 (byte offset {}): no blocks", bad));
    }
    std::vector<EpubBlock> blocks;
    for (const auto& kind : block_kinds()) {
        for_each_element_span(
            document, kind.name, kind.numbered, [&](std::size_t start, std::size_t end) {
                if (auto block = block_of(document, document.substr(start, end - start), kind)) {
                    blocks.push_back(std::move(*block));
                }
            });
    }
    return blocks;
}

} // namespace lirane
