#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lirane {

// One text block of a content document: its markup exactly as it stands in the document, the
// name of the element that carries all of its text, and that text (white space between words
// made single blanks).
struct EpubBlock {
    std::string original_html;
    // Where the markup starts in the document; npos for markup the parser had to complete,
    // which the document does not hold as it stands.
    std::size_t start = std::string::npos;
    std::string tag_type;
    std::string text;
};

// The text blocks of an XHTML content document, grouped by kind (headings, list items,
// paragraphs, quotations, SVG texts, table cells, divisions), each kind in document order.
// A block is narrowed to the innermost element holding all of its text, so a cell with one
// paragraph is that paragraph; a list item or division holding a paragraph (or, for
// divisions, any other block) is left to that block's own kind.
std::vector<EpubBlock> epub_blocks(std::string_view document);

} // namespace lirane
