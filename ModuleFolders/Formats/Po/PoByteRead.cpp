/*
 * Finds the UTF-8 charset name in a catalogue's header by scanning raw lines, then writes a
 * temporary copy with that name swapped for the placeholder. The byte range found by the scan cuts
 * the text into the parts before and after the name. The copy object owns the temporary file and
 * deletes it when destroyed, and it remembers the original name so that the header can be restored
 * after the read.
 */
#include "ModuleFolders/Formats/Po/PoByteRead.h"

#include "Base/TextCodec.h"
#include "ModuleFolders/Formats/Po/PoLines.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace lirane {

namespace {

constexpr std::string_view PLACEHOLDER = "CHARSET";

bool has_numeric_escape(std::string_view line) {
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        if (line[i] == '\\') {
            const char next = line[i + 1];
            if (std::isdigit(static_cast<unsigned char>(next)) || next == 'x') {
                return true;
            }
            // The escaped character is skipped as well, so in \\x the second backslash belongs to
            // the first and does not open a numeric escape.
            ++i;
        }
    }
    return false;
}

// The charset in the header's msgstr, which starts with `line` (at `start` in the text).
std::optional<ByteRange> charset_in_msgstr(PoLines& lines, std::string_view line,
                                           std::size_t start) {
    do {
        if (line.starts_with("msgstr")) {
            // The start moves along with the cut prefix, so that positions in the line still add
            // up to offsets in the whole text.
            line.remove_prefix(6);
            start += 6;
        } else if (!line.starts_with('"')) {
            return std::nullopt;
        }
        if (has_numeric_escape(line)) {
            return std::nullopt;
        }
        if (const auto at = line.find("charset="); at != std::string_view::npos) {
            const auto value = line.substr(at + 8);
            const auto length = value.find_first_of("\\\"; \t");
            const auto name = value.substr(0, length);
            if (!is_utf8_name(name)) {
                return std::nullopt;
            }
            // For the line "Content-Type: text/plain; charset=UTF-8\n" starting at offset 200,
            // with its opening quote, "charset=" is found at 27, so the range is offset 235 and
            // length 5.
            return ByteRange{start + at + 8, name.size()};
        }
    } while (lines.next(line, start));
    return std::nullopt;
}

} // namespace

std::optional<ByteRange> po_header_utf8_charset(std::string_view text) {
    PoLines lines(text);
    std::string_view line;
    std::size_t start = 0;
    bool after_context = false;
    while (lines.next(line, start)) {
        if (line.starts_with("msgctxt")) {
            after_context = true;
        } else if (line.starts_with("msgid")) {
            // A context written above a msgid belongs to that entry, which then cannot be the
            // header even if its msgid is empty.
            const bool header = line == "msgid \"\"" && !after_context;
            after_context = false;
            if (header && lines.next(line, start)) {
                // `msgid ""` followed by more of the msgid is an entry like any other.
                if (line.starts_with("msgstr")) {
                    return charset_in_msgstr(lines, line, start);
                }
            }
        } else if (line.empty()) {
            after_context = false;
        }
    }
    return std::nullopt;
}

std::optional<PoByteReadCopy> PoByteReadCopy::of(std::string_view text) {
    const auto charset = po_header_utf8_charset(text);
    if (!charset) {
        return std::nullopt;
    }
    std::string name =
        (std::filesystem::temp_directory_path() / "lirane-catalogue-XXXXXX.pot").string();
    // The 4 is the length of ".pot", which mkstemps leaves in place while it fills in the X
    // characters before it.
    const int descriptor = ::mkstemps(name.data(), 4);
    if (descriptor < 0) {
        return std::nullopt; // the catalogue is read as it is, only slower
    }
    // The copy takes over the file before anything is written, so each return below that gives up
    // also deletes it.
    PoByteReadCopy copy{std::filesystem::path(name),
                        std::string(text.substr(charset->offset, charset->length))};
    const std::string_view parts[] = {text.substr(0, charset->offset), PLACEHOLDER,
                                      text.substr(charset->offset + charset->length)};
    bool written = true;
    for (const auto part : parts) {
        std::size_t done = 0;
        while (written && done < part.size()) {
            // A write may take fewer bytes than asked, so the loop goes on from what was done; a
            // count of 0 or less ends it as a failure.
            const auto count = ::write(descriptor, part.data() + done, part.size() - done);
            written = count > 0;
            done += written ? static_cast<std::size_t>(count) : 0;
        }
    }
    // The close comes first in the condition so that the descriptor is closed even after a failed
    // write.
    written = ::close(descriptor) == 0 && written;
    if (!written) {
        return std::nullopt;
    }
    return std::optional<PoByteReadCopy>(std::move(copy));
}

std::string PoByteReadCopy::restore_charset(std::string header) const {
    const std::string written = "charset=" + std::string(PLACEHOLDER);
    if (const auto at = header.find(written); at != std::string::npos) {
        header.replace(at, written.size(), "charset=" + charset_);
    }
    return header;
}

PoByteReadCopy::PoByteReadCopy(PoByteReadCopy&& other) noexcept
    : path_(std::move(other.path_)), charset_(std::move(other.charset_)) {
    // A moved-from path need not be empty; left set, it would make the old object's destructor
    // delete the file the new one owns.
    other.path_.clear();
}

PoByteReadCopy::~PoByteReadCopy() {
    if (!path_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
}

} // namespace lirane
