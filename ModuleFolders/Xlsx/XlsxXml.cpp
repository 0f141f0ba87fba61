/*
 * Reads the XML parts of a spreadsheet package with pugixml, matching elements and attributes
 * without regard to namespace prefix. parse_part fills a document the caller owns, and the lookups
 * then walk that tree. string_item_text gathers the raw text of one item and hands the joined
 * result to unescape_ooxml, which uses escape_at to recognise an escape and append_utf8 to write
 * its character. Nothing is kept between calls.
 */
#include "ModuleFolders/Xlsx/XlsxXml.h"

#include "ModuleFolders/Xlsx/XlsxWorkbook.h"

#include <fmt/format.h>

namespace lirane::xlsx {

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The code of an escape "_xHHHH_" at the start of the text, or -1.
int escape_at(std::string_view text) {
    // The length test comes first, so the indexes up to 6 used here and in the loop stay inside
    // the text.
    if (text.size() < 7 || text[0] != '_' || text[1] != 'x' || text[6] != '_') {
        return -1;
    }
    int code = 0;
    for (std::size_t i = 2; i < 6; ++i) {
        const int digit = hex_value(text[i]);
        if (digit < 0) {
            return -1;
        }
        // For "_x0041_" the code grows 0, 0, 4, 65, which is 'A'.
        code = code * 16 + digit;
    }
    return code;
}

// Code points that are not characters (halves of surrogate pairs) become U+FFFD, so the text
// stays valid UTF-8.
void append_utf8(std::string& out, char32_t code) {
    if (code >= 0xD800 && code <= 0xDFFF) {
        code = 0xFFFD;
    }
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        // Three bytes are enough, as four hex digits stop at 0xFFFF: 0x20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

void append_text(const pugi::xml_node& t, std::string& out) {
    for (auto node = t.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            out += node.value();
        }
    }
}

} // namespace

std::string_view local_name(std::string_view qualified) {
    const auto colon = qualified.find(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

// Looks at direct children only and gives the first match, or a null node, which pugixml lets
// callers query as if it were empty.
pugi::xml_node child(const pugi::xml_node& parent, std::string_view local) {
    for (auto node = parent.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element && local_name(node.name()) == local) {
            return node;
        }
    }
    return {};
}

// The first match in document order wins. Without the xmlns test, a declaration such as "xmlns:r"
// would answer a search for "r".
pugi::xml_attribute attribute(const pugi::xml_node& node, std::string_view local) {
    for (auto attr = node.first_attribute(); attr; attr = attr.next_attribute()) {
        const std::string_view name = attr.name();
        // Namespace declarations are not attributes of the element.
        if (local_name(name) == local && !name.starts_with("xmlns")) {
            return attr;
        }
    }
    return {};
}

// pugixml copies the buffer, so the xml string need not outlive the call. The extra flag keeps
// white space only where it is the sole child of its element, so indentation between elements adds
// no nodes.
void parse_part(pugi::xml_document& document, const std::string& xml, const std::string& workbook,
                const std::string& part) {
    // Text that is only white space (a blank in a cell) must stay.
    const auto result = document.load_buffer(xml.data(), xml.size(),
                                             pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result) {
        throw XlsxError(fmt::format("{}: {} is not well-formed XML ({} at byte {})", workbook, part,
                                    result.description(), result.offset));
    }
}

std::string unescape_ooxml(std::string_view text) {
    if (text.find("_x") == std::string_view::npos) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const int code = text[i] == '_' ? escape_at(text.substr(i)) : -1;
        if (code < 0) {
            out += text[i++];
            continue;
        }
        i += 7;
        // "_x005F_x0041_" gives "_x0041_": after the decoded underscore the rest starts with "x",
        // so it is copied as plain text.
        if (code == '_') {
            // "_x005F_" protects what follows from being read as an escape.
            out += '_';
            if (escape_at(text.substr(i)) >= 0) {
                out.append(text.substr(i, 7));
                i += 7;
            }
            continue;
        }
        append_utf8(out, static_cast<char32_t>(code));
    }
    return out;
}

std::string string_item_text(const pugi::xml_node& item) {
    std::string text;
    for (auto node = item.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element) {
            continue;
        }
        const auto name = local_name(node.name());
        if (name == "t") {
            append_text(node, text);
        } else if (name == "r") {
            for_each_child(node, "t", [&](const pugi::xml_node& t) { append_text(t, text); });
        }
        // "rPh" (a phonetic guide) and "phoneticPr" are reading aids, not text.
    }
    // Decoded once, after joining: a second pass would turn a protected "_x0041_" into "A".
    return unescape_ooxml(text);
}

} // namespace lirane::xlsx
