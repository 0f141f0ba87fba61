/*
 * Loads the main part of a Word archive into a pugixml tree, joins neighbouring runs that look
 * alike, hands out the text elements and saves an edited tree into a copy of the archive. Reading
 * checks the entries and the bytes before parsing and merges before returning, so callers see only
 * merged runs. Writing puts back that one part. No state is kept between calls: the tree returned
 * by reading is what the caller edits and passes back.
 */
#include "ModuleFolders/Formats/Docx/DocxAccessor.h"

#include "Base/StringUtil.h"
#include "Base/Utf8.h"
#include "ModuleFolders/Formats/Epub/ZipUtil.h"

#include <fmt/format.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace lirane {

namespace {

constexpr const char* DOCUMENT_PART = "word/document.xml";

// Declarations, comments and processing instructions are kept, and a text element holding
// only blanks keeps them (they are the text).
constexpr unsigned PARSE_OPTIONS = pugi::parse_default | pugi::parse_declaration |
                                   pugi::parse_comments | pugi::parse_pi | pugi::parse_doctype |
                                   pugi::parse_ws_pcdata_single;

// The type is tested first because declarations and processing instructions have names too.
bool is_named(const pugi::xml_node& node, std::string_view name) {
    return node.type() == pugi::node_element && std::string_view(node.name()) == name;
}

using Formatting = std::map<std::string, std::map<std::string, std::string>>;

// A run's formatting: each direct child of its properties with its attributes.
Formatting formatting_of(const pugi::xml_node& run) {
    // Sorted maps make the comparison independent of the order in which properties and attributes
    // are written.
    Formatting formatting;
    for (const auto& property : run.child("w:rPr").children()) {
        if (property.type() != pugi::node_element) {
            continue;
        }
        // A property without attributes, such as "w:b", still gets an entry with an empty map, so
        // a bold run differs from a plain one. When a property is repeated, the last one replaces
        // the earlier attributes.
        auto& attributes = formatting[property.name()];
        attributes.clear();
        for (const auto& attribute : property.attributes()) {
            attributes[attribute.name()] = attribute.value();
        }
    }
    return formatting;
}

// The run's only text element when the run holds nothing else but its properties; runs with
// tabs, breaks, drawings or several texts are never merged, so none of that moves or is lost.
pugi::xml_node sole_text(const pugi::xml_node& run) {
    pugi::xml_node text;
    for (const auto& child : run.children()) {
        if (is_named(child, "w:rPr")) {
            continue;
        }
        // A second text element, or any other child, even a comment, makes the run unfit for
        // merging; the caller sees that as a null node.
        if (!is_named(child, "w:t") || text) {
            return {};
        }
        text = child;
    }
    if (!text) {
        return {};
    }
    // Exactly one text string: an empty element or one with markup inside is left alone.
    const auto first = text.first_child();
    if (!first || first != text.last_child() || first.type() != pugi::node_pcdata) {
        return {};
    }
    return text;
}

bool is_blank_text(const pugi::xml_node& node) {
    return node.type() == pugi::node_pcdata && is_blank(node.value());
}

// Proofing marks and blank nodes go first, since either one between two runs would stop them from
// being next siblings. Then each run with a sole text absorbs the matching runs directly after it:
// bold "Hel", bold "lo" and plain " world" become bold "Hello" and plain " world".
void merge_paragraph(pugi::xml_node paragraph) {
    // Collected first and removed afterwards, because removing a child during the loop would
    // invalidate its iterator.
    std::vector<pugi::xml_node> dropped;
    for (const auto& child : paragraph.children()) {
        if (is_named(child, "w:proofErr") || is_blank_text(child)) {
            dropped.push_back(child);
        }
    }
    for (const auto& child : dropped) {
        paragraph.remove_child(child);
    }

    for (auto child = paragraph.first_child(); child; child = child.next_sibling()) {
        if (!is_named(child, "w:r")) {
            continue;
        }
        auto text = sole_text(child);
        if (!text) {
            continue;
        }
        // Taken once: absorbing changes only this run's text, so its properties stay valid for
        // every comparison below.
        const Formatting formatting = formatting_of(child);
        std::string merged = text.text().get();
        bool preserve = false;
        // There is no step in the loop header because the body must move on before it removes the
        // absorbed run, whose handle is dead afterwards. Any other element between two runs, such
        // as a bookmark, ends the stretch.
        for (auto next = child.next_sibling(); next && is_named(next, "w:r");) {
            const auto next_text = sole_text(next);
            if (!next_text || formatting_of(next) != formatting) {
                break;
            }
            merged += next_text.text().get();
            // An absorbed run that asked for its blanks to be kept passes that wish on to the
            // merged text; otherwise blanks at its ends could be lost.
            preserve = preserve || next_text.attribute("xml:space");
            const auto absorbed = next;
            next = next.next_sibling();
            paragraph.remove_child(absorbed);
        }
        text.text().set(merged.c_str());
        if (preserve && !text.attribute("xml:space")) {
            text.append_attribute("xml:space") = "preserve";
        }
    }
}

// Goes depth first, so paragraphs nested inside a paragraph are merged before the outer one.
// Merging removes only children of the paragraph, so the loop's own handle stays valid.
void merge_all(pugi::xml_node node) {
    for (auto child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        merge_all(child);
        if (is_named(child, "w:p")) {
            merge_paragraph(child);
        }
    }
}

} // namespace

pugi::xml_document DocxAccessor::read_content(const ZipReader& document) {
    refuse_climbing_entries(document);
    if (!document.contains(DOCUMENT_PART)) {
        throw std::runtime_error(fmt::format("{}: the document has no entry '{}'",
                                             document.path().string(), DOCUMENT_PART));
    }
    const std::string text = document.read(DOCUMENT_PART);
    // A written document copies every other entry as it is stored: one that cannot be copied
    // is refused now, not after the document has been translated.
    refuse_uncopyable_entries(document, {DOCUMENT_PART});
    // The parser is told the bytes are UTF-8 and does not validate them itself, so bad bytes must
    // be caught before parsing.
    if (const auto bad = first_invalid_utf8(text); bad != std::string::npos) {
        throw std::runtime_error(fmt::format("{}: the entry '{}' is not valid UTF-8 (byte {})",
                                             document.path().string(), DOCUMENT_PART, bad));
    }
    pugi::xml_document content;
    const auto result =
        content.load_buffer(text.data(), text.size(), PARSE_OPTIONS, pugi::encoding_utf8);
    if (!result) {
        throw std::runtime_error(fmt::format("{}: the entry '{}' is not well-formed XML ({} at "
                                             "byte {})",
                                             document.path().string(), DOCUMENT_PART,
                                             result.description(), result.offset));
    }
    merge_runs(content);
    return content;
}

void DocxAccessor::write_content(const pugi::xml_document& content,
                                 const std::filesystem::path& output_path,
                                 const ZipReader& source) {
    std::ostringstream printed;
    // Raw format adds no indentation, which would put extra white space between elements. The flag
    // only stops pugixml from adding a default declaration; one kept from the source by the parse
    // options is still printed.
    content.save(printed, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    replace_in_zip_file(source, output_path, {{DOCUMENT_PART, printed.str()}});
}

void DocxAccessor::merge_runs(pugi::xml_node root) {
    merge_all(root);
}

// Recurses into every element except text elements themselves. The node passed to the callback is
// a handle, so edits reach the tree, but the callback must not remove it: the walk continues from
// its next sibling.
void DocxAccessor::for_each_text(pugi::xml_node root,
                                 const std::function<void(pugi::xml_node text)>& visit) {
    for (auto child = root.first_child(); child; child = child.next_sibling()) {
        if (is_named(child, "w:t")) {
            if (!is_blank(child.text().get())) {
                visit(child);
            }
        } else if (child.type() == pugi::node_element) {
            for_each_text(child, visit);
        }
    }
}

} // namespace lirane
