#pragma once

#include "ModuleFolders/Zip/ZipReader.h"

#include <filesystem>
#include <functional>
#include <pugixml.hpp>

namespace lirane {

// The main document part of a Word document ("word/document.xml"), with the runs of each
// paragraph merged: neighbouring runs of identical formatting become one, so that one text
// element holds one formatted stretch of text rather than the fragments that spell-checking
// and editing history leave behind.
class DocxAccessor {
public:
    // Throws std::runtime_error naming the document and the entry when the archive is damaged
    // or the part is missing, not UTF-8 or not well-formed XML.
    static pugi::xml_document read_content(const ZipReader& document);

    // A copy of the source document with its main part replaced by `content`.
    static void write_content(const pugi::xml_document& content,
                              const std::filesystem::path& output_path, const ZipReader& source);

    // Merges the runs of every paragraph (at any depth: tables, text boxes).
    static void merge_runs(pugi::xml_node root);

    // Each text element with a non-blank text, in document order.
    static void for_each_text(pugi::xml_node root,
                              const std::function<void(pugi::xml_node text)>& visit);
};

} // namespace lirane
