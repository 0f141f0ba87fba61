#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace lirane::xlsx {

// Spreadsheet parts name their elements with or without a namespace prefix ("sheetData",
// "x:sheetData") depending on the tool that wrote them, so elements and attributes are found
// by their local name.
std::string_view local_name(std::string_view qualified);
pugi::xml_node child(const pugi::xml_node& parent, std::string_view local);
pugi::xml_attribute attribute(const pugi::xml_node& node, std::string_view local);

template <class F>
void for_each_child(const pugi::xml_node& parent, std::string_view local, F&& f) {
    for (auto node = parent.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element && local_name(node.name()) == local) {
            f(node);
        }
    }
}

// Parses a part; the error names the workbook and the part.
void parse_part(pugi::xml_document& document, const std::string& xml, const std::string& workbook,
                const std::string& part);

// Decodes the "_xHHHH_" escapes that stand for characters XML cannot hold ("_x0001_"); an
// escaped underscore ("_x005F_") keeps the text after it as it is.
std::string unescape_ooxml(std::string_view text);

// The text of a shared string or an inline string: its own text, or its rich-text runs
// joined. Phonetic guides (furigana runs) are not part of the text.
std::string string_item_text(const pugi::xml_node& item);

} // namespace lirane::xlsx
