#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct GumboInternalNode;
struct GumboInternalOutput;

namespace lirane {

// One piece of XHTML parsed the way a browser parses it inside its parent: a table cell in a
// row, a row in a table body, anything else in a body. The markup must outlive the fragment.
class HtmlFragment {
public:
    using Node = const GumboInternalNode*;

    explicit HtmlFragment(std::string_view markup);
    ~HtmlFragment();
    HtmlFragment(const HtmlFragment&) = delete;
    HtmlFragment& operator=(const HtmlFragment&) = delete;

    // The first element at the top level; null when the fragment holds none.
    Node first_element() const;

    // The element's name as written in the source (case kept, so XHTML stays XHTML).
    std::string name_of(Node element) const;
    // Its attributes as written (names as written, values decoded), in source order.
    static std::vector<std::pair<std::string, std::string>> attributes_of(Node element);
    // Every text below the node, joined in document order, references decoded.
    static std::string text_of(Node node);
    // The texts below the node, one per text node, in document order.
    static std::vector<std::string> texts_of(Node node);
    // The element's children that are elements or texts (comments left out).
    static std::vector<Node> children_of(Node element);
    static bool is_element(Node node);
    static bool is_void(Node element);
    // Whether the node or one of its descendants is an element of one of these names.
    bool contains_element(Node node, const std::vector<std::string_view>& names) const;
    // Where the element's start tag ends in the markup (npos when the parser made it up).
    std::size_t start_tag_end(Node element) const;
    // The element printed as XHTML.
    std::string print(Node node) const;

private:
    std::string_view markup_;
    GumboInternalOutput* output_;
};

// Text escaped for XHTML content and for double-quoted attribute values.
std::string escape_html(std::string_view text);

// A start tag with these attributes; `self_closing` ends it with "/>".
std::string start_tag(std::string_view name,
                      const std::vector<std::pair<std::string, std::string>>& attributes,
                      bool self_closing = false);

} // namespace lirane
