#include "ModuleFolders/Formats/Epub/EpubBlocks.h"

#include "Base/Regex.h"
#include "Base/StringUtil.h"
#include "ModuleFolders/Formats/Epub/HtmlFragment.h"

#include <cctype>
#include <map>
#include <optional>
#include <utility>

namespace lirane {

namespace {

struct BlockKind {
    Regex pattern;
    // A finding that holds one of these elements is left to that element's own kind.
    std::vector<std::string_view> disqualifying;
};

const std::vector<BlockKind>& block_kinds() {
    static const std::vector<BlockKind> kinds = [] {
        const auto kind = [](std::string_view pattern, std::vector<std::string_view> names) {
            return BlockKind{Regex(pattern, Regex::DOTALL), std::move(names)};
        };
        std::vector<BlockKind> all;
        all.push_back(kind(R"(<h[1-7]\b[^>]*>(.*?)</h[1-7]>)", {}));
        all.push_back(kind(R"(<li\b[^>]*>(.*?)</li>)", {"p"}));
        all.push_back(kind(R"(<p\b[^>]*>(.*?)</p>)", {}));
        all.push_back(kind(R"(<blockquote\b[^>]*>(.*?)</blockquote>)", {}));
        all.push_back(kind(R"(<text\b[^>]*>(.*?)</text>)", {}));
        all.push_back(kind(R"(<td\b[^>]*>(.*?)</td>)", {}));
        all.push_back(kind(R"(<div\b[^>]*>(.*?)</div>)", {"p", "h1", "h2", "h3", "h4", "h5", "h6",
                                                          "h7", "li", "text", "blockquote", "td"}));
        return all;
    }();
    return kinds;
}

// The patterns built from element names, compiled once per name: a book has thousands of
// blocks but only a handful of names.
const Regex& cached_regex(const std::string& pattern, unsigned options) {
    thread_local std::map<std::pair<std::string, unsigned>, Regex> compiled;
    const auto key = std::make_pair(pattern, options);
    auto found = compiled.find(key);
    if (found == compiled.end()) {
        found = compiled.emplace(key, Regex(pattern, options)).first;
    }
    return found->second;
}

std::string quoted(std::string_view name) {
    std::string out;
    for (const char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            out += '\\';
        }
        out += c;
    }
    return out;
}

// The first complete element of that name from `from` on: its start tag up to the nearest
// end tag of the name.
// Start and end tags of one element name ("/" in group 1 for an end tag).
const Regex& tags_of(std::string_view name) {
    return cached_regex("<(/?)" + quoted(name) + "(?![a-zA-Z0-9\\-_])[^>]*>", Regex::CASELESS);
}

bool is_end_tag(const RegexMatch& tag) {
    return !tag.group(1)->empty();
}

bool is_self_closing(const RegexMatch& tag) {
    return tag.str().ends_with("/>");
}

// The element of that name whose start tag is the first at or after `from`, up to its own end
// tag (nested elements of the same name counted), so the markup is always a whole element.
std::optional<std::string_view> complete_element(std::string_view markup, std::string_view name,
                                                 std::size_t from) {
    std::optional<std::size_t> start;
    int depth = 0;
    for (const auto& tag : tags_of(name).find_all(markup.substr(from))) {
        if (!start) {
            if (is_end_tag(tag)) {
                continue;
            }
            start = tag.start();
            if (is_self_closing(tag)) {
                return markup.substr(from + tag.start(), tag.end() - tag.start());
            }
        }
        if (is_self_closing(tag)) {
            continue;
        }
        depth += is_end_tag(tag) ? -1 : 1;
        if (depth == 0) {
            return markup.substr(from + *start, tag.end() - *start);
        }
    }
    return std::nullopt;
}

// A lazy match stops at the first end tag of its name, so an element holding others of the
// same name (a list item with a nested list) is cut short; then the innermost element, the one
// that the first end tag closes, is the block. (The outer element's own text stays as it is:
// taking the whole outer element would replace the nested ones with it.)
std::string_view repaired(std::string_view match) {
    static const Regex first_name("^<([a-zA-Z][a-zA-Z0-9]*)(?![a-zA-Z0-9\\-_])");
    const auto name_match = first_name.find(match);
    if (!name_match) {
        return match;
    }
    std::optional<std::size_t> innermost_start;
    int unclosed = 0;
    for (const auto& tag : tags_of(*name_match->group(1)).find_all(match)) {
        if (is_self_closing(tag)) {
            continue;
        }
        if (!is_end_tag(tag)) {
            innermost_start = tag.start();
            ++unclosed;
            continue;
        }
        if (unclosed <= 1 || !innermost_start) {
            return match;
        }
        return match.substr(*innermost_start, tag.end() - *innermost_start);
    }
    return match;
}

bool has_meaningful_text(HtmlFragment::Node node) {
    return !trim(HtmlFragment::text_of(node)).empty();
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
    std::string text;
    bool in_space = false;
    for (const char c : joined) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
            in_space = true;
            continue;
        }
        if (in_space && !text.empty()) {
            text += ' ';
        }
        in_space = false;
        text += c;
    }
    return std::string(trim(text));
}

std::optional<EpubBlock> block_of(std::string_view match, const BlockKind& kind) {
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
    std::string markup;
    if (const auto found = complete_element(repaired_match, name, 0)) {
        markup = std::string(*found);
    }
    if (markup.empty()) {
        markup = outer.print(element);
    }

    const HtmlFragment block(markup);
    const auto block_element = block.first_element();
    if (!block_element) {
        return std::nullopt;
    }
    std::string text = block_text(block_element);
    if (text.empty()) {
        return std::nullopt;
    }
    if (!kind.disqualifying.empty() && block.contains_element(block_element, kind.disqualifying)) {
        return std::nullopt;
    }
    return EpubBlock{std::move(markup), std::move(name), std::move(text)};
}

} // namespace

std::vector<EpubBlock> epub_blocks(std::string_view document) {
    std::vector<EpubBlock> blocks;
    for (const auto& kind : block_kinds()) {
        kind.pattern.for_each_span(document, [&](std::size_t start, std::size_t end) {
            if (auto block = block_of(document.substr(start, end - start), kind)) {
                blocks.push_back(std::move(*block));
            }
        });
    }
    return blocks;
}

} // namespace lirane
