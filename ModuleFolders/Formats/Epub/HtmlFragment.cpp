#include "ModuleFolders/Formats/Epub/HtmlFragment.h"

#include <algorithm>
#include <cctype>
#include <gumbo.h>

namespace lirane {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The name of the first tag of the markup, lower case ("" when it does not start with one).
std::string first_tag_name(std::string_view markup) {
    std::size_t i = markup.find('<');
    if (i == std::string_view::npos) {
        return {};
    }
    std::size_t end = ++i;
    while (end < markup.size() && std::isalnum(static_cast<unsigned char>(markup[end]))) {
        ++end;
    }
    return lower(markup.substr(i, end - i));
}

// Cells and rows are only elements inside their table parts; everything else is parsed as the
// content of a body.
GumboTag context_for(std::string_view markup) {
    const std::string name = first_tag_name(markup);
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

const GumboVector& child_vector(const GumboNode* node) {
    return node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
}

bool has_children(const GumboNode* node) {
    return node->type == GUMBO_NODE_DOCUMENT || node->type == GUMBO_NODE_ELEMENT ||
           node->type == GUMBO_NODE_TEMPLATE;
}

bool is_text(const GumboNode* node) {
    return node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE ||
           node->type == GUMBO_NODE_CDATA;
}

void collect_texts(const GumboNode* node, std::vector<std::string>& out) {
    if (is_text(node)) {
        out.emplace_back(node->v.text.text);
    } else if (has_children(node)) {
        const GumboVector& children = child_vector(node);
        for (unsigned i = 0; i < children.length; ++i) {
            collect_texts(static_cast<const GumboNode*>(children.data[i]), out);
        }
    }
}

} // namespace

HtmlFragment::HtmlFragment(std::string_view markup) : markup_(markup) {
    GumboOptions options = kGumboDefaultOptions;
    options.fragment_context = context_for(markup);
    output_ = gumbo_parse_with_options(&options, markup.data(), markup.size());
}

HtmlFragment::~HtmlFragment() {
    gumbo_destroy_output(&kGumboDefaultOptions, output_);
}

// A fragment's top-level nodes are the children of the <html> element the parser wraps
// them in.
HtmlFragment::Node HtmlFragment::first_element() const {
    const GumboVector& children = child_vector(output_->root);
    for (unsigned i = 0; i < children.length; ++i) {
        const auto* child = static_cast<const GumboNode*>(children.data[i]);
        if (is_element(child)) {
            return child;
        }
    }
    return nullptr;
}

std::string HtmlFragment::name_of(Node element) const {
    const GumboStringPiece& tag = element->v.element.original_tag;
    if (tag.length > 1 && tag.data[0] == '<') {
        std::size_t end = 1;
        while (end < tag.length && !std::isspace(static_cast<unsigned char>(tag.data[end])) &&
               tag.data[end] != '/' && tag.data[end] != '>') {
            ++end;
        }
        return std::string(tag.data + 1, end - 1);
    }
    if (element->v.element.tag != GUMBO_TAG_UNKNOWN) {
        return gumbo_normalized_tagname(element->v.element.tag);
    }
    return {};
}

std::vector<std::pair<std::string, std::string>> HtmlFragment::attributes_of(Node element) {
    std::vector<std::pair<std::string, std::string>> attributes;
    const GumboVector& list = element->v.element.attributes;
    for (unsigned i = 0; i < list.length; ++i) {
        const auto* attribute = static_cast<const GumboAttribute*>(list.data[i]);
        std::string name =
            attribute->original_name.length > 0
                ? std::string(attribute->original_name.data, attribute->original_name.length)
                : std::string(attribute->name);
        attributes.emplace_back(std::move(name), attribute->value);
    }
    return attributes;
}

std::string HtmlFragment::text_of(Node node) {
    std::string text;
    for (const auto& piece : texts_of(node)) {
        text += piece;
    }
    return text;
}

std::vector<std::string> HtmlFragment::texts_of(Node node) {
    std::vector<std::string> texts;
    collect_texts(node, texts);
    return texts;
}

std::vector<HtmlFragment::Node> HtmlFragment::children_of(Node element) {
    std::vector<Node> nodes;
    if (!has_children(element)) {
        return nodes;
    }
    const GumboVector& children = child_vector(element);
    for (unsigned i = 0; i < children.length; ++i) {
        const auto* child = static_cast<const GumboNode*>(children.data[i]);
        if (is_element(child) || is_text(child)) {
            nodes.push_back(child);
        }
    }
    return nodes;
}

bool HtmlFragment::is_element(Node node) {
    return node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE;
}

bool HtmlFragment::is_void(Node element) {
    switch (element->v.element.tag) {
    case GUMBO_TAG_AREA:
    case GUMBO_TAG_BASE:
    case GUMBO_TAG_BR:
    case GUMBO_TAG_COL:
    case GUMBO_TAG_EMBED:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_IMG:
    case GUMBO_TAG_INPUT:
    case GUMBO_TAG_LINK:
    case GUMBO_TAG_META:
    case GUMBO_TAG_PARAM:
    case GUMBO_TAG_SOURCE:
    case GUMBO_TAG_TRACK:
    case GUMBO_TAG_WBR:
        return true;
    default:
        return false;
    }
}

bool HtmlFragment::contains_element(Node node, const std::vector<std::string_view>& names) const {
    if (!is_element(node)) {
        return false;
    }
    const std::string name = lower(name_of(node));
    if (std::find(names.begin(), names.end(), name) != names.end()) {
        return true;
    }
    for (const Node child : children_of(node)) {
        if (contains_element(child, names)) {
            return true;
        }
    }
    return false;
}

std::size_t HtmlFragment::start_tag_end(Node element) const {
    const GumboStringPiece& tag = element->v.element.original_tag;
    if (tag.length == 0 || tag.data < markup_.data() ||
        tag.data + tag.length > markup_.data() + markup_.size()) {
        return std::string_view::npos;
    }
    return static_cast<std::size_t>(tag.data - markup_.data()) + tag.length;
}

std::string HtmlFragment::print(Node node) const {
    if (is_text(node)) {
        return escape_html(node->v.text.text);
    }
    if (!is_element(node)) {
        return {};
    }
    const std::string name = name_of(node);
    if (is_void(node)) {
        return start_tag(name, attributes_of(node), true);
    }
    std::string out = start_tag(name, attributes_of(node));
    for (const Node child : children_of(node)) {
        out += print(child);
    }
    return out + "</" + name + ">";
}

std::string escape_html(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string start_tag(std::string_view name,
                      const std::vector<std::pair<std::string, std::string>>& attributes,
                      bool self_closing) {
    std::string out = "<" + std::string(name);
    for (const auto& [attribute, value] : attributes) {
        out += " " + attribute + "=\"" + escape_html(value) + "\"";
    }
    return out + (self_closing ? "/>" : ">");
}

} // namespace lirane
