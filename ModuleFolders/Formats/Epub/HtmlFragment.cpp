/*
 * Turns a piece of markup into a tree of HtmlNode and answers questions about that tree or prints
 * it back. The constructor tries DirectReader first, which gives up at the first construct it does
 * not take; the half-built tree is then thrown away and GumboTree fills the same fragment from the
 * start. Both readers create nodes through add_node and hang them on top_level or on a parent's
 * children, so the code that walks the tree does not depend on which one ran. The rules in
 * allowed_here and read_attributes must stay strict, because a wrong acceptance there gives a
 * different tree instead of a fallback.
 */
#include "ModuleFolders/Formats/Epub/HtmlFragment.h"

#include <algorithm>
#include <cctype>
#include <gumbo.h>
#include <initializer_list>
#include <optional>

namespace lirane {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    // Bytes go through unsigned char because std::tolower is undefined for negative values, which
    // UTF-8 bytes are where char is signed.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool is_one_of(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool is_void_name(std::string_view name) {
    return is_one_of(name, {"area", "base", "br", "col", "embed", "hr", "img", "input", "link",
                            "meta", "param", "source", "track", "wbr"});
}

// --- The full HTML parser, for markup the direct reader does not take. ---

// Cells and rows are only elements inside their table parts; everything else is parsed as the
// content of a body.
GumboTag context_for(std::string_view markup) {
    std::size_t i = markup.find('<');
    // Moves i past the "<", so that the name starts at i. For "<td class" i is 1 and the scan
    // stops at 3, giving "td" and a row as context. Text before the first tag is skipped, and
    // markup that starts with an end tag or a comment yields an empty name and so a body.
    std::size_t end = i == std::string_view::npos ? 0 : ++i;
    while (end < markup.size() && std::isalnum(static_cast<unsigned char>(markup[end]))) {
        ++end;
    }
    const std::string name = i == std::string_view::npos ? "" : lower(markup.substr(i, end - i));
    if (name == "td" || name == "th") {
        return GUMBO_TAG_TR;
    }
    if (name == "tr") {
        return GUMBO_TAG_TBODY;
    }
    if (name == "tbody" || name == "thead" || name == "tfoot" || name == "caption") {
        return GUMBO_TAG_TABLE;
    }
    return GUMBO_TAG_BODY;
}

class GumboTree {
public:
    GumboTree(std::string_view markup, HtmlFragment& fragment)
        : markup_(markup), fragment_(fragment) {
        GumboOptions options = kGumboDefaultOptions;
        options.fragment_context = context_for(markup);
        // Gumbo keeps pointers into the markup instead of copying it. That is what lets
        // convert_element turn a tag's address into an offset, and the markup must outlive the
        // output.
        GumboOutput* output = gumbo_parse_with_options(&options, markup.data(), markup.size());
        // A fragment's top-level nodes are the children of the <html> element the parser
        // wraps them in.
        const GumboVector& children = output->root->v.element.children;
        for (unsigned i = 0; i < children.length; ++i) {
            // A null from convert means a node that has no place in the tree, such as a comment;
            // it is left out here and among children alike.
            if (const auto node = convert(static_cast<const GumboNode*>(children.data[i]))) {
                fragment_.top_level.push_back(node);
            }
        }
        // The nodes own copies of their strings by now, so nothing in the fragment points into the
        // output being freed.
        gumbo_destroy_output(&kGumboDefaultOptions, output);
    }

private:
    const HtmlNode* convert(const GumboNode* node) {
        switch (node->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA: {
            HtmlNode& text = fragment_.add_node();
            text.text = node->v.text.text;
            return &text;
        }
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE:
            return convert_element(node);
        default: // comments
            return nullptr;
        }
    }

    const HtmlNode* convert_element(const GumboNode* node) {
        // This reference is still used after the recursive calls below have added more nodes. It
        // stays valid because nodes_ is a deque that grows at its end; a vector could move the
        // element away.
        HtmlNode& element = fragment_.add_node();
        element.element = true;
        const GumboElement& source = node->v.element;
        const GumboStringPiece& tag = source.original_tag;
        // Elements the parser inserts by itself have no original tag. For the others the name is
        // cut from the markup to keep its case: "<Br/>" stops at the slash and gives "Br".
        if (tag.length > 1 && tag.data[0] == '<') {
            std::size_t end = 1;
            while (end < tag.length && !is_space(tag.data[end]) && tag.data[end] != '/' &&
                   tag.data[end] != '>') {
                ++end;
            }
            element.name.assign(tag.data + 1, end - 1);
            // The subtraction below has a meaning only for a pointer into the markup. The result
            // is the offset just past the ">", the same convention DirectReader uses.
            if (tag.data >= markup_.data() && tag.data + tag.length <= markup_.end()) {
                element.start_tag_end =
                    static_cast<std::size_t>(tag.data - markup_.data()) + tag.length;
            }
        } else if (source.tag != GUMBO_TAG_UNKNOWN) {
            // The parser's own spelling is all there is for an inserted element, such as a tbody
            // around bare rows; its start_tag_end stays npos.
            element.name = gumbo_normalized_tagname(source.tag);
        }
        element.is_void = is_void_name(lower(element.name));
        for (unsigned i = 0; i < source.attributes.length; ++i) {
            const auto* attribute = static_cast<const GumboAttribute*>(source.attributes.data[i]);
            // The name as written is preferred to the parser's lowercased one, so that printing
            // gives back the same case. The value is taken with its references already decoded.
            std::string name =
                attribute->original_name.length > 0
                    ? std::string(attribute->original_name.data, attribute->original_name.length)
                    : std::string(attribute->name);
            element.attributes.emplace_back(std::move(name), attribute->value);
        }
        for (unsigned i = 0; i < source.children.length; ++i) {
            if (const auto child =
                    convert(static_cast<const GumboNode*>(source.children.data[i]))) {
                element.children.push_back(child);
            }
        }
        return &element;
    }

    std::string_view markup_;
    HtmlFragment& fragment_;
};

// --- The direct reader, for plain well-formed markup. ---

// Elements the direct reader takes: their browser parsing is that of well-formed XML as long
// as the rules below hold. Table cells only at the top, where the fragment's context puts them.
bool is_plain_element(std::string_view name) {
    return is_one_of(
        name, {"p",      "h1",     "h2",      "h3",      "h4",    "h5",   "h6",     "h7",
               "li",     "ol",     "ul",      "dl",      "dt",    "dd",   "div",    "blockquote",
               "span",   "a",      "em",      "strong",  "b",     "i",    "u",      "s",
               "small",  "sub",    "sup",     "code",    "q",     "cite", "abbr",   "dfn",
               "kbd",    "samp",   "var",     "mark",    "ruby",  "rt",   "rp",     "rb",
               "br",     "img",    "wbr",     "font",    "bdi",   "bdo",  "del",    "ins",
               "time",   "label",  "text",    "section", "aside", "nav",  "figure", "figcaption",
               "header", "footer", "article", "center",  "hr"});
}

// Elements that may stand inside a paragraph or a heading without ending it. allowed_here refuses
// whatever is not listed, so a missing name costs a full parse, while a wrong one changes the
// tree.
bool is_phrasing(std::string_view name) {
    return is_one_of(name,
                     {"span", "a",    "em",   "strong", "b",    "i",    "u",     "s",   "small",
                      "sub",  "sup",  "code", "q",      "cite", "abbr", "dfn",   "kbd", "samp",
                      "var",  "mark", "ruby", "rt",     "rp",   "rb",   "br",    "img", "wbr",
                      "font", "bdi",  "bdo",  "del",    "ins",  "time", "label", "text"});
}

// Elements that a browser closes when another of the same family opens inside them (list
// items only up to the nearest list).
bool closes_itself(std::string_view name) {
    return is_one_of(name, {"p", "a", "h1", "h2", "h3", "h4", "h5", "h6"});
}

// The text with its character references decoded; nullopt for references beyond XML's own
// (named HTML references need the full parser's table).
std::optional<std::string> decoded(std::string_view raw) {
    // The parser rewrites carriage returns and NULs, wherever they stand.
    if (raw.find('\r') != std::string_view::npos || raw.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size();) {
        // Runs of plain text are copied whole: books hold few references.
        const std::size_t plain_end = std::min(raw.find('&', i), raw.size());
        out.append(raw.substr(i, plain_end - i));
        i = plain_end;
        if (i == raw.size()) {
            break;
        }
        const auto end = raw.find(';', i);
        // A bare "&", as in "A & B", has no semicolon near it and is left to the full parser. The
        // distance is counted from the "&": for "&quot;" it is 5.
        if (end == std::string_view::npos || end - i > 10) {
            return std::nullopt;
        }
        const std::string_view name = raw.substr(i + 1, end - i - 1);
        if (name == "amp") {
            out += '&';
        } else if (name == "lt") {
            out += '<';
        } else if (name == "gt") {
            out += '>';
        } else if (name == "quot") {
            out += '"';
        } else if (name == "apos") {
            out += '\'';
        } else {
            return std::nullopt; // numeric references too: the parser maps some code points
        }
        // Decoding goes on after the semicolon and does not look at its own output again, so
        // "&amp;lt;" becomes the text "&lt;" and not "<".
        i = end + 1;
    }
    return out;
}

class DirectReader {
public:
    DirectReader(std::string_view markup, HtmlFragment& fragment)
        : markup_(markup), fragment_(fragment) {}

    // False when the markup needs the full parser; the fragment is then left for it to fill.
    bool read() {
        std::size_t i = 0;
        while (i < markup_.size()) {
            const auto open = markup_.find('<', i);
            if (!add_text(markup_.substr(i, std::min(open, markup_.size()) - i))) {
                return false;
            }
            if (open == std::string_view::npos) {
                break;
            }
            const auto close = tag_end(open);
            if (!close ||
                !(markup_[open + 1] == '/' ? end_tag(open, *close) : start_tag(open, *close))) {
                return false;
            }
            i = *close + 1;
        }
        // An element still open at the end of the markup means a missing end tag, which is a case
        // for the full parser. Empty markup succeeds with an empty tree.
        return open_.empty();
    }

private:
    // The elements whose end tag is still to come, innermost last. Void elements are not pushed,
    // as they have no end tag to wait for.
    std::vector<HtmlNode*> open_;

    void add(const HtmlNode* node) {
        if (open_.empty()) {
            fragment_.top_level.push_back(node);
        } else {
            open_.back()->children.push_back(node);
        }
    }

    bool add_text(std::string_view raw) {
        if (raw.empty()) {
            return true;
        }
        auto text = decoded(raw);
        if (!text) {
            return false;
        }
        HtmlNode& node = fragment_.add_node();
        node.text = std::move(*text);
        add(&node);
        return true;
    }

    // The ">" that ends the tag at `open`, quoted attribute values skipped.
    std::optional<std::size_t> tag_end(std::size_t open) const {
        for (std::size_t j = open + 1; j < markup_.size(); ++j) {
            if (markup_[j] == '"' || markup_[j] == '\'') {
                // Jumps to the closing quote, so a ">" inside a value, as in title="a>b", does not
                // end the tag.
                j = markup_.find(markup_[j], j + 1);
                if (j == std::string_view::npos) {
                    return std::nullopt;
                }
            } else if (markup_[j] == '>') {
                return j;
            } else if (markup_[j] == '<') {
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    // Returns `from` itself when no letter or digit stands there, which is how start_tag
    // recognises declarations and comments.
    static std::size_t name_end(std::string_view tag, std::size_t from) {
        while (from < tag.size() && (std::isalnum(static_cast<unsigned char>(tag[from])))) {
            ++from;
        }
        return from;
    }

    bool end_tag(std::size_t open, std::size_t close) {
        const std::string_view tag = markup_.substr(open + 2, close - open - 2);
        const std::size_t end = name_end(tag, 0);
        for (std::size_t k = end; k < tag.size(); ++k) {
            if (!is_space(tag[k])) {
                return false;
            }
        }
        // An end tag may close only the innermost open element. Crossed tags such as
        // "<b><i></b></i>" and stray end tags are refused, since a browser repairs them by rules
        // that are not modelled here.
        if (open_.empty() || !equal_ignoring_case(tag.substr(0, end), open_.back()->name)) {
            return false;
        }
        open_.back()->element_end = close + 1;
        open_.pop_back();
        return true;
    }

    bool start_tag(std::size_t open, std::size_t close) {
        const std::string_view tag = markup_.substr(open + 1, close - open - 1);
        const std::size_t end = name_end(tag, 0);
        if (end == 0) {
            return false; // "<!", "<?" and the like
        }
        // The node is created before the checks, so a refusal leaves it behind in nodes_; the
        // HtmlFragment constructor clears it.
        HtmlNode& element = fragment_.add_node();
        element.element = true;
        element.name = std::string(tag.substr(0, end));
        element.start_tag_begin = open;
        element.start_tag_end = close + 1;
        const std::string name = lower(element.name);
        element.is_void = is_void_name(name);
        // Has to run before the element is added: the rule for cells asks whether top_level is
        // still empty, and the ancestors must not include the element itself.
        if (!allowed_here(name)) {
            return false;
        }
        bool self_closing = false;
        if (!read_attributes(tag.substr(end), element, self_closing) ||
            (self_closing && !element.is_void)) {
            return false; // a browser would leave a self-closed ordinary element open
        }
        // Attached to its parent before it is pushed; the other way round it would become its own
        // child.
        add(&element);
        if (element.is_void) {
            element.element_end = close + 1;
        } else {
            open_.push_back(&element);
        }
        return true;
    }

    bool allowed_here(const std::string& name) const {
        if (name == "td" || name == "th") {
            // A cell is taken only as the very first node, so a second cell, or whitespace ahead
            // of the first, sends the markup to the full parser.
            return open_.empty() && fragment_.top_level.empty();
        }
        if (!is_plain_element(name)) {
            return false;
        }
        if (is_one_of(name, {"li", "dt", "dd"})) {
            // Searches from the innermost element outwards and stops at the nearest list. In ul,
            // li, ul a new li is fine because the inner ul comes first; directly inside an li, or
            // in a span within it, it is refused.
            for (auto above = open_.rbegin(); above != open_.rend(); ++above) {
                const std::string ancestor = lower((*above)->name);
                if (is_one_of(ancestor, {"ol", "ul", "dl"})) {
                    break;
                }
                if (is_one_of(ancestor, {"li", "dt", "dd"})) {
                    return false;
                }
            }
        }
        // Looks at the whole chain of ancestors and not just the parent: a div in a span in a p
        // still closes the p.
        for (const HtmlNode* ancestor : open_) {
            const std::string above = lower(ancestor->name);
            const bool heading = above.size() == 2 && above[0] == 'h' && std::isdigit(above[1]);
            if ((above == "p" || heading) && !is_phrasing(name)) {
                return false; // a block inside a paragraph or heading closes it
            }
            // Matters for links above all: "a" is phrasing and passes the check before, but an "a"
            // at any depth inside another "a" is refused here.
            if (closes_itself(name) && (above == name || (heading && name[0] == 'h'))) {
                return false;
            }
        }
        return true;
    }

    static bool read_attributes(std::string_view rest, HtmlNode& element, bool& self_closing) {
        std::size_t k = 0;
        while (k < rest.size()) {
            if (is_space(rest[k])) {
                ++k;
                continue;
            }
            if (rest[k] == '/') {
                // A slash counts only as the last character of the tag. In "<br />" the rest is "
                // /", so k is 1 and k + 1 equals its size of 2.
                self_closing = k + 1 == rest.size();
                if (!self_closing) {
                    return false;
                }
                ++k;
                continue;
            }
            std::size_t name_end = k;
            while (name_end < rest.size() && !is_space(rest[name_end]) && rest[name_end] != '=' &&
                   rest[name_end] != '/') {
                ++name_end;
            }
            std::string name(rest.substr(k, name_end - k));
            k = name_end;
            while (k < rest.size() && is_space(rest[k])) {
                ++k;
            }
            if (k >= rest.size() || rest[k] != '=') {
                return false; // attributes without values: left to the full parser
            }
            ++k;
            while (k < rest.size() && is_space(rest[k])) {
                ++k;
            }
            if (k >= rest.size() || (rest[k] != '"' && rest[k] != '\'')) {
                return false;
            }
            const auto quote_end = rest.find(rest[k], k + 1);
            if (quote_end == std::string_view::npos) {
                return false;
            }
            auto value = decoded(rest.substr(k + 1, quote_end - k - 1));
            if (!value) {
                return false;
            }
            // Names that differ only in case are duplicates in HTML, where the parser keeps the
            // first, so the tag is left to it.
            for (const auto& [existing, ignored] : element.attributes) {
                if (lower(existing) == lower(name)) {
                    return false;
                }
            }
            element.attributes.emplace_back(std::move(name), std::move(*value));
            k = quote_end + 1;
        }
        return true;
    }

    std::string_view markup_;
    HtmlFragment& fragment_;
};

// Visits the tree depth first and keeps the borders between text nodes: "<p>a<b>b</b></p>" gives
// "a" and "b", where append_text gives "ab". A text node passed in yields its own text.
void collect_texts(const HtmlNode* node, std::vector<std::string>& out) {
    if (!node->element) {
        out.push_back(node->text);
        return;
    }
    for (const auto* child : node->children) {
        collect_texts(child, out);
    }
}

void append_text(const HtmlNode* node, std::string& out) {
    if (!node->element) {
        out += node->text;
        return;
    }
    for (const auto* child : node->children) {
        append_text(child, out);
    }
}

} // namespace

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    // The form of std::equal with both ends compares the lengths too, so a name is not equal to a
    // longer one that starts with it.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

HtmlFragment::HtmlFragment(std::string_view markup, Parser parser) {
    // With FULL the && stops before a DirectReader is made, so read_directly_ is false and the
    // full parser runs.
    read_directly_ = parser == Parser::DIRECT_WHEN_PLAIN && DirectReader(markup, *this).read();
    if (!read_directly_) {
        // Removes what the direct reader left when it gave up. top_level points into nodes_, so
        // the two are emptied together.
        top_level.clear();
        nodes_.clear();
        // The parse happens wholly in the constructor of this temporary.
        GumboTree(markup, *this);
    }
}

HtmlNode& HtmlFragment::add_node() {
    return nodes_.emplace_back();
}

HtmlFragment::Node HtmlFragment::first_element() const {
    for (const Node node : top_level) {
        if (node->element) {
            return node;
        }
    }
    return nullptr;
}

std::string HtmlFragment::text_of(Node node) {
    std::string text;
    append_text(node, text);
    return text;
}

std::vector<std::string> HtmlFragment::texts_of(Node node) {
    std::vector<std::string> texts;
    collect_texts(node, texts);
    return texts;
}

bool HtmlFragment::contains_element(Node node, const std::vector<std::string_view>& names) {
    if (!node->element) {
        return false;
    }
    // Just the node's name is lowercased, so the caller must pass `names` in lower case: an
    // element written "TD" matches "td", while "TD" in the list matches nothing.
    if (std::find(names.begin(), names.end(), lower(node->name)) != names.end()) {
        return true;
    }
    return std::any_of(node->children.begin(), node->children.end(),
                       [&](Node child) { return contains_element(child, names); });
}

std::string HtmlFragment::print(Node node) {
    if (!node->element) {
        return escape_html(node->text);
    }
    // Void elements come out as "<br/>" even when written "<br>", while an empty ordinary element
    // keeps both its tags, as XHTML read by a browser needs.
    if (node->is_void) {
        return start_tag(node->name, node->attributes, true);
    }
    std::string out = start_tag(node->name, node->attributes);
    for (const Node child : node->children) {
        out += print(child);
    }
    return out + "</" + node->name + ">";
}

// Expects decoded text: an "&" is escaped even where it already begins a reference, so "&amp;"
// would become "&amp;amp;". For "a<b" the loop appends "a" and "&lt;" at index 1, sets run_start
// to 2, and the last append adds "b".
std::string escape_html(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    // Runs between the characters that need a reference are copied whole.
    std::size_t run_start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::string_view reference;
        switch (text[i]) {
        case '&':
            reference = "&amp;";
            break;
        case '<':
            reference = "&lt;";
            break;
        case '>':
            reference = "&gt;";
            break;
        case '"':
            reference = "&quot;";
            break;
        default:
            // Continues the for loop, not the switch, so the code below runs just for the four
            // escaped characters.
            continue;
        }
        out.append(text.substr(run_start, i - run_start)).append(reference);
        run_start = i + 1;
    }
    out.append(text.substr(run_start));
    return out;
}

std::string start_tag(std::string_view name,
                      const std::vector<std::pair<std::string, std::string>>& attributes,
                      bool self_closing) {
    std::string out;
    out += '<';
    out += name;
    for (const auto& [attribute, value] : attributes) {
        out += ' ';
        out += attribute;
        out += "=\"";
        // Values are held decoded and escaped here: x?a=1&b=2 is written as x?a=1&amp;b=2. The
        // element and attribute names are written unchanged.
        out += escape_html(value);
        out += '"';
    }
    out += self_closing ? "/>" : ">";
    return out;
}

} // namespace lirane
