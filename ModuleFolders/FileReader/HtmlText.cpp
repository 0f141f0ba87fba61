#include "ModuleFolders/FileReader/HtmlText.h"

#include <gumbo.h>
#include <memory>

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

} // namespace

std::string html_fragment_text(std::string_view fragment) {
    if (fragment.find_first_of("<&") == std::string_view::npos) {
        return std::string(fragment);
    }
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

} // namespace lirane
