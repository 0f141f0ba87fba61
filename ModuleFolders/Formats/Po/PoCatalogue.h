#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace lirane {

// One entry of a gettext catalogue, every text in UTF-8.
struct PoEntry {
    std::optional<std::string> msgctxt;
    std::string msgid;
    std::string msgid_plural;                                    // empty: no plural forms
    std::vector<std::string> msgstr;                             // one text, or one per plural form
    std::string translator_comments;                             // "# " lines, joined with "\n"
    std::string extracted_comments;                              // "#. " lines, joined with "\n"
    std::vector<std::pair<std::string, std::string>> references; // "#: " file and line (may be "")
    std::vector<std::string> flags; // "#, " flags as written ("fuzzy", "no-c-format", ...)
    std::optional<std::string> previous_msgctxt;
    std::optional<std::string> previous_msgid;
    std::optional<std::string> previous_msgid_plural;
    bool obsolete = false;           // "#~" entries
    std::optional<std::size_t> line; // line of its msgid in the source file
};

// A whole catalogue: the header entry taken apart into its comment and its fields, then the
// other entries in file order.
struct PoCatalogue {
    std::string header_comment;
    std::vector<std::pair<std::string, std::string>> metadata;
    std::vector<PoEntry> entries;
};

// Below this many entries per core, converting or writing them on one thread is quicker than
// starting more.
constexpr std::size_t PO_ENTRIES_PER_THREAD = 2000;

// A catalogue that libgettextpo refuses; the message names the file and the line.
class PoSyntaxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a catalogue with libgettextpo and converts its texts from the charset its header
// declares (UTF-8 when it declares none) to UTF-8. Throws PoSyntaxError for a malformed
// catalogue or one whose texts do not decode, std::runtime_error when the file cannot be read.
PoCatalogue read_po_catalogue(const std::filesystem::path& path);

// The same read for a reader that never holds the entries twice: `expect` is told how many
// entries there are besides the header, then `take` gets each one as soon as it is made, with
// its place among them in file order (from 0). For a large catalogue `take` is called from
// several threads at once. Returns the catalogue's header comment and fields (its `entries`
// stay empty).
PoCatalogue read_po_entries(const std::filesystem::path& path,
                            const std::function<void(std::size_t count)>& expect,
                            const std::function<void(std::size_t index, PoEntry&&)>& take);

// The catalogue in the GNU gettext PO layout that `msgcat --no-wrap` writes: header entry
// first, comments in their usual order, strings broken only after embedded line breaks,
// obsolete entries as "#~" lines. The header always declares UTF-8, and gets the fields
// msgfmt needs (Plural-Forms when entries have plurals) when the catalogue lacks them.
std::string po_text(const PoCatalogue& catalogue);

// The number of plural forms the header's Plural-Forms field gives ("nplurals="), else 2.
std::size_t po_plural_count(const PoCatalogue& catalogue);

// The value of a header field, or none.
std::optional<std::string> po_metadata_value(const PoCatalogue& catalogue,
                                             const std::string& field);

} // namespace lirane
