/*
 * Finds the XHTML content documents of an EPUB and writes a copy of the book with some entries
 * replaced. Reading goes from the container to the package document it names and on to the
 * manifest, and hands each matching item to a callback with its data as stored. Inflating and
 * checking the text is left to take_text(), so that work can happen later and elsewhere. No state
 * is kept between calls.
 */
#include "ModuleFolders/Formats/Epub/EpubAccessor.h"

#include "Base/Utf8.h"
#include "ModuleFolders/Formats/Epub/ZipUtil.h"
#include "ModuleFolders/Zip/ZipDeflate.h"

#include <fmt/format.h>
#include <pugixml.hpp>

namespace lirane {

namespace {

constexpr const char* CONTAINER = "META-INF/container.xml";
// Written first and uncompressed, as readers of the format expect.
constexpr const char* MIMETYPE = "mimetype";
constexpr const char* PACKAGE_MEDIA_TYPE = "application/oebps-package+xml";
constexpr const char* XHTML_MEDIA_TYPE = "application/xhtml+xml";

// The element's name without its namespace prefix: books write "opf:item" as well as "item".
std::string_view local_name(const pugi::xml_node& node) {
    // The result is a view into the node's own name, so it is valid only while the document lives.
    const std::string_view name = node.name();
    const auto colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::vector<pugi::xml_node> children_named(const pugi::xml_node& parent, std::string_view name) {
    std::vector<pugi::xml_node> found;
    for (const auto& child : parent.children()) {
        if (child.type() == pugi::node_element && local_name(child) == name) {
            found.push_back(child);
        }
    }
    return found;
}

// Compares whole words separated by blanks: "nav" is found in "scripted nav" but not in
// "navigation". An empty list has no words, and doubled blanks only give an empty word that
// matches nothing.
bool has_word(std::string_view list, std::string_view word) {
    std::size_t start = 0;
    while (start < list.size()) {
        auto end = list.find(' ', start);
        if (end == std::string_view::npos) {
            end = list.size();
        }
        if (list.substr(start, end - start) == word) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// The parser keeps its own copy of the text, so the returned document outlives the local string.
// No encoding is passed, which leaves pugixml to detect it.
pugi::xml_document parse_entry(const ZipReader& book, const std::string& entry) {
    if (!book.contains(entry)) {
        throw std::runtime_error(
            fmt::format("{}: the book has no entry '{}'", book.path().string(), entry));
    }
    const std::string text = book.read(entry);
    pugi::xml_document document;
    const auto result = document.load_buffer(text.data(), text.size());
    if (!result) {
        throw std::runtime_error(fmt::format("{}: the entry '{}' is not well-formed XML ({} at "
                                             "byte {})",
                                             book.path().string(), entry, result.description(),
                                             result.offset));
    }
    return document;
}

// The package document named by the container; the last one wins, as reading systems do.
std::string package_entry(const ZipReader& book) {
    // The result stays empty when no rootfile has the package media type, and read_content then
    // takes the book as having no content documents.
    const auto container = parse_entry(book, CONTAINER);
    std::string entry;
    for (const auto& root : children_named(container, "container")) {
        for (const auto& rootfiles : children_named(root, "rootfiles")) {
            for (const auto& rootfile : children_named(rootfiles, "rootfile")) {
                if (std::string_view(rootfile.attribute("media-type").value()) ==
                    PACKAGE_MEDIA_TYPE) {
                    entry = rootfile.attribute("full-path").value();
                }
            }
        }
    }
    return entry;
}

} // namespace

// Meant to be called once, since the stored data is moved out.
std::string EpubContentDocument::take_text() {
    // Copied before the move below, because the error message still needs the archive's path.
    const std::filesystem::path book = stored.archive;
    std::string text = inflate_stored(std::move(stored));
    if (const auto bad = first_invalid_utf8(text); bad != std::string::npos) {
        throw std::runtime_error(fmt::format("{}: the content document '{}' is not valid UTF-8 "
                                             "(byte {})",
                                             book.string(), entry_name, bad));
    }
    return text;
}

void EpubAccessor::read_content(const ZipReader& book,
                                const std::function<void(EpubContentDocument&&)>& visit) {
    refuse_climbing_entries(book);
    const std::string package = package_entry(book);
    if (package.empty()) {
        return;
    }
    const auto package_document = parse_entry(book, package);
    // Manifest paths are relative to the package document's folder. For "OEBPS/content.opf" the
    // last slash is at 5, the folder is "OEBPS/", and an href of "text/a.xhtml" gives
    // "OEBPS/text/a.xhtml". A package document at the top level gives an empty folder.
    const auto slash = package.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : package.substr(0, slash + 1);

    std::set<std::string> read_entries;
    for (const auto& root : children_named(package_document, "package")) {
        for (const auto& manifest : children_named(root, "manifest")) {
            for (const auto& item : children_named(manifest, "item")) {
                std::string entry = folder + item.attribute("href").value();
                // Images, styles and other media types are passed over, and so is an item whose
                // entry the archive lacks: neither is an error.
                if (std::string_view(item.attribute("media-type").value()) != XHTML_MEDIA_TYPE ||
                    !book.contains(entry)) {
                    continue;
                }
                ZipStoredEntry stored = book.read_stored(entry);
                // Recorded before the name is moved into the visited document; the set goes to the
                // copy check after the loop.
                read_entries.insert(entry);
                visit({item.attribute("id").value(), std::move(entry), std::move(stored),
                       has_word(item.attribute("properties").value(), "nav")});
            }
        }
    }
    // A written book is a copy of this one: a book that cannot be copied is refused now, not
    // after it has been translated.
    refuse_uncopyable_entries(book, read_entries, MIMETYPE);
}

// The map is taken by value and moved on, so a caller that moves it in avoids copying the new
// contents.
void EpubAccessor::write_content(std::map<std::string, ZipEntryContent> contents,
                                 const std::filesystem::path& output_path,
                                 const ZipReader& source) {
    replace_in_zip_file(source, output_path, std::move(contents), MIMETYPE);
}

} // namespace lirane
