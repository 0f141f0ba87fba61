#pragma once

#include "ModuleFolders/Formats/Epub/ZipUtil.h"
#include "ModuleFolders/Zip/ZipReader.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace lirane {

// One XHTML content document of a book: its manifest id, its entry in the archive, its data
// as the archive stores it, and whether it is the book's navigation document (whose table of
// contents has a fixed shape).
struct EpubContentDocument {
    std::string item_id;
    std::string entry_name;
    ZipStoredEntry stored;
    bool is_navigation = false;

    // The document's text, inflated, which callers do on their worker threads; the stored data
    // is given up. Throws std::runtime_error naming the book and the entry when the data is
    // damaged or the text is not UTF-8.
    std::string take_text();
};

// The archive side of an EPUB book: where its content documents are, and writing a copy with
// some of them changed.
class EpubAccessor {
public:
    // Hands over the book's XHTML content documents one at a time, so a large book is never
    // held whole, in manifest order (not reading order); they are found through
    // META-INF/container.xml and the package document it names. A book whose container names
    // no package document has none. Throws std::runtime_error naming the book and the entry
    // when the archive is damaged (an entry that cannot be read, or that could not be copied
    // as it is stored into a written book), the container or the package document is missing
    // or not XML. A content document's own data is checked by take_text().
    static void read_content(const ZipReader& book,
                             const std::function<void(EpubContentDocument&&)>& visit);

    // A copy of the source book with the entries named in `contents` replaced; "mimetype"
    // comes first and uncompressed, as readers of the format expect.
    static void write_content(std::map<std::string, ZipEntryContent> contents,
                              const std::filesystem::path& output_path, const ZipReader& source);
};

} // namespace lirane
