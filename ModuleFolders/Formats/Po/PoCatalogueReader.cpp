/*
 * Parses a catalogue with libgettextpo and turns its messages into UTF-8 entries handed to the
 * caller's callbacks. The bytes are read once up front and serve three ends: the UTF-8 check, the
 * faster parsing copy, and a line scan that recovers line numbers and flags as written. Parsing,
 * scanning and header handling run on one thread under the library lock; converting the entries
 * may then spread over several. The scan's results are used when they agree with the library's
 * messages, and otherwise the flags come from the library and entries carry no line number.
 */
#include "ModuleFolders/Formats/Po/PoCatalogue.h"

#include "Base/Base.h"
#include "Base/ParallelBlocks.h"
#include "Base/TextCodec.h"
#include "Base/TextFile.h"
#include "Base/Utf8.h"
#include "ModuleFolders/Formats/Po/GettextPo.h"
#include "ModuleFolders/Formats/Po/PoByteRead.h"
#include "ModuleFolders/Formats/Po/PoLines.h"

#include <fmt/format.h>
#include <gettext-po.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>
#include <type_traits>

namespace lirane {

namespace {

// libgettextpo reports through a handler of plain functions; the handler writes into the
// current read's record (reads are serialised by the library's lock).
struct ReadProblems {
    std::string path;
    std::optional<std::string> first_error;
};
// Points at the running read's record just for the length of po_file_read, under the library lock.
// The handlers use it without a null test, so they must not be called at any other time.
ReadProblems* current_problems = nullptr;

std::string where(const char* filename, std::size_t line) {
    // The path given by the caller is shown instead of the library's file name, which may be that
    // of a temporary copy. A line of -1, as an unsigned value, means that the problem has no line.
    if (filename == nullptr || line == static_cast<std::size_t>(-1)) {
        return current_problems->path;
    }
    return fmt::format("{}, line {}", current_problems->path, line);
}

// Errors are recorded and make the read fail once libgettextpo has finished the file; the
// handler never ends the process and never unwinds through the library. libgettextpo 0.21
// reports a catalogue's syntax errors at ERROR severity and returns, so a FATAL_ERROR only
// comes from the writing functions, which are not used.
void record(int severity, const std::string& message) {
    if (severity == PO_SEVERITY_WARNING) {
        Base::warning(message);
    } else if (!current_problems->first_error) {
        // Later errors do not replace the first one, which is the one the caller gets to see.
        current_problems->first_error = message;
    }
}

void on_problem(int severity, po_message_t /*message*/, const char* filename, std::size_t line,
                std::size_t /*column*/, int /*multiline*/, const char* text) {
    record(severity, fmt::format("{}: {}", where(filename, line), text));
}

void on_problem_pair(int severity, po_message_t /*message1*/, const char* filename1,
                     std::size_t line1, std::size_t /*column1*/, int /*multiline1*/,
                     const char* text1, po_message_t /*message2*/, const char* filename2,
                     std::size_t line2, std::size_t /*column2*/, int /*multiline2*/,
                     const char* text2) {
    record(severity, fmt::format("{}: {} ({}: {})", where(filename1, line1), text1, text2,
                                 where(filename2, line2)));
}

const po_xerror_handler PROBLEM_HANDLER{on_problem, on_problem_pair};

// po_file_t is itself a pointer type, so the alias below strips the pointer to give unique_ptr the
// type it expects.
struct PoFileFree {
    void operator()(po_file_t file) const { po_file_free(file); }
};
using PoFilePtr = std::unique_ptr<std::remove_pointer_t<po_file_t>, PoFileFree>;

struct IteratorFree {
    void operator()(po_message_iterator_t iterator) const { po_message_iterator_free(iterator); }
};
using IteratorPtr = std::unique_ptr<std::remove_pointer_t<po_message_iterator_t>, IteratorFree>;

// The character after the keyword must be a blank or a quote, so "msgid" matches msgid "a" and
// msgid"a" but not msgid_plural "a".
bool starts_keyword(std::string_view line, std::string_view keyword) {
    return line.starts_with(keyword) && line.size() > keyword.size() &&
           (line[keyword.size()] == ' ' || line[keyword.size()] == '\t' ||
            line[keyword.size()] == '"');
}

// Where each entry starts and the flags written above it. libgettextpo tells neither the
// line of an entry nor flags it has no setter for ("no-wrap", unknown flags), so the lines of
// the already validated file are classified: "#," lines collect flags, and each msgid line
// (also "#~ msgid") starts the next entry, in the order libgettextpo lists them.
struct EntryLayout {
    // Counted from 1, like the lines in messages.
    std::size_t line = 0;
    std::vector<std::string> flags;
};

std::vector<EntryLayout> entry_layouts(std::string_view text) {
    std::vector<EntryLayout> layouts;
    std::vector<std::string> pending_flags;
    std::size_t number = 0;
    PoLines lines(text);
    std::string_view line;
    std::size_t start = 0;
    while (lines.next(line, start)) {
        ++number;
        if (line.starts_with("#,")) {
            // "#, fuzzy, no-wrap" gives the two flags "fuzzy" and "no-wrap"; empty pieces between
            // commas are dropped.
            line.remove_prefix(2);
            while (!line.empty()) {
                const auto comma = line.find(',');
                const auto flag = trim_po_blanks(line.substr(0, comma));
                if (!flag.empty()) {
                    pending_flags.emplace_back(flag);
                }
                line =
                    comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1);
            }
            continue;
        }
        if (line.starts_with("#~")) {
            // A previous msgid of an obsolete entry, "#~| msgid", still begins with the bar after
            // this cut and so does not count as a new entry.
            line = trim_po_blanks(line.substr(2));
        }
        if (starts_keyword(line, "msgid")) {
            layouts.push_back({number, std::move(pending_flags)});
            // Moving from a vector does not promise to leave it empty, and leftover flags would
            // pass to the next entry.
            pending_flags.clear();
        }
    }
    return layouts;
}

// The flags libgettextpo knows, for when the lines cannot be matched to its entries.
std::vector<std::string> library_flags(po_message_t message) {
    std::vector<std::string> flags;
    if (po_message_is_fuzzy(message)) {
        flags.emplace_back("fuzzy");
    }
    // The list of format names ends with a null pointer.
    for (const char* const* type = po_format_list(); *type != nullptr; ++type) {
        if (po_message_is_format(message, *type)) {
            flags.push_back(std::string(*type));
        }
    }
    int minimum = 0;
    int maximum = 0;
    if (po_message_is_range(message, &minimum, &maximum)) {
        flags.push_back(fmt::format("range: {}..{}", minimum, maximum));
    }
    return flags;
}

std::optional<std::string> declared_charset(const char* header) {
    if (header == nullptr) {
        return std::nullopt;
    }
    // po_header_field returns a string allocated for the caller, who has to free it. The views
    // below point into it, so the result is copied out before it goes.
    std::unique_ptr<char, decltype(&std::free)> content_type(
        po_header_field(header, "Content-Type"), &std::free);
    if (!content_type) {
        return std::nullopt;
    }
    const std::string_view value(content_type.get());
    const auto at = value.find("charset=");
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    auto charset = value.substr(at + 8);
    // "text/plain; charset=ISO-8859-2" gives "ISO-8859-2"; without a delimiter the rest of the
    // value is taken.
    charset = charset.substr(0, charset.find_first_of("; \t"));
    // "CHARSET" is the placeholder of templates that no translator has filled in yet.
    if (charset.empty() || charset == "CHARSET") {
        return std::nullopt;
    }
    return std::string(charset);
}

std::size_t line_of_offset(std::string_view text, std::size_t offset) {
    return static_cast<std::size_t>(std::count(text.begin(), text.begin() + offset, '\n')) + 1;
}

// Comment lines as libgettextpo gives them (each ending in "\n") without the last break.
std::string comment_text(const char* comments) {
    std::string text = comments == nullptr ? "" : comments;
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

std::vector<std::pair<std::string, std::string>> header_fields(const std::string& header) {
    std::vector<std::pair<std::string, std::string>> fields;
    std::size_t start = 0;
    while (start < header.size()) {
        auto end = header.find('\n', start);
        if (end == std::string::npos) {
            // The last line may lack a line break; the start then moves past the end and the loop
            // stops.
            end = header.size();
        }
        const std::string_view line(header.data() + start, end - start);
        start = end + 1;
        // The first colon alone splits the line, so "X-Time: 10:30" gives "X-Time" and "10:30".
        // Lines without a colon are left out.
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        fields.emplace_back(std::string(line.substr(0, colon)),
                            std::string(trim_po_blanks(line.substr(colon + 1))));
    }
    return fields;
}

// Converts library messages to entries, with the charset settled once in the constructor so that a
// bad one fails before any entry is made. Its methods are const and change no shared state of
// their own, which lets several threads use one builder.
class CatalogueBuilder {
public:
    // `invalid_utf8_at` is where the bytes stop being valid UTF-8 (npos when they are).
    CatalogueBuilder(const std::filesystem::path& path, std::string_view bytes,
                     std::size_t invalid_utf8_at, std::optional<std::string> charset)
        : path_(path), charset_(std::move(charset)) {
        if (!charset_ || is_utf8_name(*charset_)) {
            // An empty charset from here on means that texts are taken as they are, which holds
            // because the bytes are checked just below.
            charset_.reset();
            if (const auto bad = invalid_utf8_at; bad != std::string_view::npos) {
                throw PoSyntaxError(fmt::format("{}, line {}: the text is not valid UTF-8",
                                                path.string(), line_of_offset(bytes, bad)));
            }
        } else if (!is_known_encoding(*charset_)) {
            throw PoSyntaxError(fmt::format("{}: the header declares the unknown charset {}",
                                            path.string(), *charset_));
        }
    }

    std::string text(const char* raw) const {
        if (raw == nullptr) {
            return {};
        }
        if (!charset_) {
            return raw;
        }
        try {
            return decode_text(raw, *charset_, path_.string());
        } catch (const TextCodecError& error) {
            throw PoSyntaxError(error.what());
        }
    }

    std::optional<std::string> optional_text(const char* raw) const {
        // Keeps a missing text apart from an empty one: an entry with an empty msgctxt is not the
        // same as one without a context.
        return raw == nullptr ? std::nullopt : std::optional<std::string>(text(raw));
    }

    // The line and flags are not set here; the caller adds them from the line scan or from the
    // library.
    PoEntry entry(po_message_t message) const {
        PoEntry entry;
        entry.msgctxt = optional_text(po_message_msgctxt(message));
        entry.msgid = text(po_message_msgid(message));
        entry.msgid_plural = text(po_message_msgid_plural(message));
        if (entry.msgid_plural.empty()) {
            entry.msgstr.push_back(text(po_message_msgstr(message)));
        } else {
            // The library returns null past the last form, so an entry with two forms is asked for
            // 0, 1 and 2 and stops at 2.
            for (int form = 0; const char* msgstr = po_message_msgstr_plural(message, form);
                 ++form) {
                entry.msgstr.push_back(text(msgstr));
            }
        }
        // The text is decoded first and its last line break removed afterwards, so the cut works
        // on UTF-8.
        entry.translator_comments = comment_text(text(po_message_comments(message)).c_str());
        entry.extracted_comments =
            comment_text(text(po_message_extracted_comments(message)).c_str());
        for (int i = 0; po_filepos_t position = po_message_filepos(message, i); ++i) {
            const auto line = po_filepos_start_line(position);
            entry.references.emplace_back(
                text(po_filepos_file(position)),
                line == static_cast<std::size_t>(-1) ? std::string() : std::to_string(line));
        }
        entry.previous_msgctxt = optional_text(po_message_prev_msgctxt(message));
        entry.previous_msgid = optional_text(po_message_prev_msgid(message));
        entry.previous_msgid_plural = optional_text(po_message_prev_msgid_plural(message));
        entry.obsolete = po_message_is_obsolete(message) != 0;
        return entry;
    }

private:
    // A reference, so the path must outlive the builder.
    const std::filesystem::path& path_;
    std::optional<std::string> charset_; // none: UTF-8, already validated
};

} // namespace

PoCatalogue read_po_catalogue(const std::filesystem::path& path) {
    std::vector<PoEntry> entries;
    // The vector gets its full size before the first entry arrives and is not resized again. Each
    // call then fills its own slot, so calls from several threads need no lock.
    PoCatalogue catalogue = read_po_entries(
        path, [&](std::size_t count) { entries.resize(count); },
        [&](std::size_t index, PoEntry&& entry) { entries[index] = std::move(entry); });
    catalogue.entries = std::move(entries);
    return catalogue;
}

PoCatalogue read_po_entries(const std::filesystem::path& path,
                            const std::function<void(std::size_t)>& expect,
                            const std::function<void(std::size_t, PoEntry&&)>& take) {
    const std::string bytes = read_text_file(path);
    const std::size_t invalid_utf8_at = first_invalid_utf8(bytes);
    // The copy is made only for bytes known to be valid UTF-8, since the library does not check
    // them when it reads the copy.
    const auto byte_read =
        invalid_utf8_at == std::string_view::npos ? PoByteReadCopy::of(bytes) : std::nullopt;
    // Held until the function returns, and declared before the file so that the file is freed
    // while it is still locked. The callbacks run under it too, so they must not read another
    // catalogue: the mutex is not recursive.
    const auto lock = lock_gettextpo();
    ReadProblems problems{path.string(), std::nullopt};
    current_problems = &problems;
    // Cleared before the read and saved right after it, so that the message below reports this
    // read's error and not one left by another call.
    errno = 0;
    PoFilePtr file(
        po_file_read(byte_read ? byte_read->path().c_str() : path.c_str(), &PROBLEM_HANDLER));
    const int read_errno = errno;
    // The record is a local variable, so the pointer must not outlast it.
    current_problems = nullptr;
    // Checked before the null test because a syntax error says more than errno, and because the
    // read has to fail even if the library returned a file.
    if (problems.first_error) {
        throw PoSyntaxError(*problems.first_error);
    }
    if (!file) {
        throw std::runtime_error(fmt::format("{}: cannot read the catalogue ({})", path.string(),
                                             std::strerror(read_errno)));
    }

    // When the copy was read, its header holds the placeholder, which counts as no declared
    // charset. The builder then takes the texts as UTF-8, which is what the real header declares.
    const CatalogueBuilder builder(path, bytes, invalid_utf8_at,
                                   declared_charset(po_file_domain_header(file.get(), nullptr)));
    PoCatalogue catalogue;
    // These handles belong to the file and are valid while it lives.
    std::vector<po_message_t> messages;
    for (const char* const* domain = po_file_domains(file.get()); *domain != nullptr; ++domain) {
        const IteratorPtr iterator(po_message_iterator(file.get(), *domain));
        while (po_message_t message = po_next_message(iterator.get())) {
            messages.push_back(message);
        }
    }
    auto layouts = entry_layouts(bytes);
    // Layouts and messages are paired by position, so the pairing is trusted only if the counts
    // are equal and each pair agrees on being fuzzy. One mismatch drops the scan's results for the
    // whole file.
    bool layouts_match = layouts.size() == messages.size();
    for (std::size_t i = 0; layouts_match && i < messages.size(); ++i) {
        const bool fuzzy = std::find(layouts[i].flags.begin(), layouts[i].flags.end(), "fuzzy") !=
                           layouts[i].flags.end();
        layouts_match = fuzzy == (po_message_is_fuzzy(messages[i]) != 0);
    }

    // The header is taken apart here; every other message becomes an entry, numbered in
    // file order.
    std::vector<std::size_t> entry_messages;
    entry_messages.reserve(messages.size());
    bool header_seen = false;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const po_message_t message = messages[i];
        // The first live message with no context and an empty msgid is the header; a later one
        // like it is kept as an ordinary entry.
        const bool is_header = !header_seen && po_message_msgctxt(message) == nullptr &&
                               *po_message_msgid(message) == '\0' &&
                               !po_message_is_obsolete(message);
        if (!is_header) {
            // Holds positions in the message list: with the header first among four messages it
            // becomes 1, 2, 3, so entry 0 is message 1.
            entry_messages.push_back(i);
            continue;
        }
        header_seen = true;
        catalogue.header_comment = comment_text(builder.text(po_message_comments(message)).c_str());
        std::string header = builder.text(po_message_msgstr(message));
        if (byte_read) {
            // Puts the real charset name back before the fields are split, so the placeholder does
            // not reach the metadata.
            header = byte_read->restore_charset(std::move(header));
        }
        catalogue.metadata = header_fields(header);
    }
    // Must come before the first entry is handed over, as the caller may size its storage here.
    expect(entry_messages.size());
    // The library's messages are only read from here on (it is still locked against other
    // reads), so a large catalogue is converted on every core.
    for_each_block(entry_messages.size(), PO_ENTRIES_PER_THREAD,
                   [&](std::size_t begin, std::size_t end) {
                       for (std::size_t index = begin; index < end; ++index) {
                           const std::size_t i = entry_messages[index];
                           PoEntry entry = builder.entry(messages[i]);
                           if (layouts_match) {
                               entry.line = layouts[i].line;
                               // Each message position occurs once in the list, so no two threads
                               // move flags from the same layout.
                               entry.flags = std::move(layouts[i].flags);
                           } else {
                               entry.flags = library_flags(messages[i]);
                           }
                           take(index, std::move(entry));
                       }
                   });
    return catalogue;
}

std::optional<std::string> po_metadata_value(const PoCatalogue& catalogue,
                                             const std::string& field) {
    // Names are compared exactly, case included, and the first field wins if a name is repeated.
    for (const auto& [name, value] : catalogue.metadata) {
        if (name == field) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace lirane
