#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lirane {

// One node of a parsed fragment: an element (its name as written, its attributes, where its
// start tag ends in the markup) or a text (references decoded).
struct HtmlNode {
    bool element = false;
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text;
    std::vector<const HtmlNode*> children;
    std::size_t start_tag_end = std::string_view::npos; // npos: made up by the parser
    // Where the element begins and ends in the markup; known (not npos) only when the direct
    // reader read it.
    std::size_t start_tag_begin = std::string_view::npos;
    std::size_t element_end = std::string_view::npos;
    bool is_void = false;
};

// One piece of XHTML parsed the way a browser parses it inside its parent: a table cell in a
// row, a row in a table body, anything else in a body. Plain well-formed markup (the blocks of
// nearly every book) is read directly, which gives the same tree as the browser's rules and
// costs a fraction of them; anything else goes through the full HTML parser.
class HtmlFragment {
public:
    using Node = const HtmlNode*;

    enum class Parser { DIRECT_WHEN_PLAIN, FULL };

    // FULL always takes the full parser (to check that both give the same tree).
    explicit HtmlFragment(std::string_view markup, Parser parser = Parser::DIRECT_WHEN_PLAIN);
    HtmlFragment(const HtmlFragment&) = delete;
    HtmlFragment& operator=(const HtmlFragment&) = delete;

    // Whether the markup was plain enough for the direct reader.
    bool read_directly() const { return read_directly_; }

    // The first element at the top level; null when the fragment holds none.
    Node first_element() const;

    static const std::string& name_of(Node element) { return element->name; }
    static const std::vector<std::pair<std::string, std::string>>& attributes_of(Node element) {
        return element->attributes;
    }
    // Every text below the node, joined in document order.
    static std::string text_of(Node node);
    // The texts below the node, one per text node, in document order.
    static std::vector<std::string> texts_of(Node node);
    static const std::vector<Node>& children_of(Node element) { return element->children; }
    static bool is_element(Node node) { return node->element; }
    static bool is_void(Node element) { return element->is_void; }
    // Whether the node or one of its descendants is an element of one of these names.
    static bool contains_element(Node node, const std::vector<std::string_view>& names);
    // Where the element's start tag ends in the markup (npos when the parser made it up).
    static std::size_t start_tag_end(Node element) { return element->start_tag_end; }
    // The node printed as XHTML.
    static std::string print(Node node);

    // Builds the tree (used by the two readers of markup).
    HtmlNode& add_node();
    std::vector<Node> top_level;

private:
    std::deque<HtmlNode> nodes_; // a deque keeps the nodes where they are as it grows
    bool read_directly_ = false;
};

// Whether two names are the same, ASCII letters compared ignoring case.
bool equal_ignoring_case(std::string_view a, std::string_view b);

// Text escaped for XHTML content and for double-quoted attribute values.
std::string escape_html(std::string_view text);

// A start tag with these attributes; `self_closing` ends it with "/>".
std::string start_tag(std::string_view name,
                      const std::vector<std::pair<std::string, std::string>>& attributes,
                      bool self_closing = false);

} // namespace lirane
