/*
 * Lays out log tables and progress bars as finished text and measures how many terminal columns a
 * text takes. Render_log_table splits each row at its line breaks and hands every line to
 * append_folded, which decodes it character by character, adds up the column widths and cuts
 * before the line gets too wide. The right border lines up only if the widths counted here match
 * what is drawn, the arrow marker included. Nothing here prints or keeps state between calls.
 */
#include "Base/ConsoleTable.h"

#include <algorithm>
#include <cstdlib>
#include <fmt/format.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace lirane {

namespace {

// Decodes one UTF-8 character at `i`; returns its code point and advances `i`. Invalid bytes
// count as one narrow character.
char32_t next_code_point(std::string_view text, std::size_t& i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length of the sequence. A stray continuation byte (0x80 to 0xBF)
    // falls through to length 1, and a sequence cut off by the end of the text advances by one
    // byte, so the loops of the callers always move on.
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    if (length == 1 || i + length > text.size()) {
        ++i;
        return byte;
    }
    // Keeps the payload bits of the lead byte: for the three bytes EE 80 80 the mask is 0x0F,
    // which leaves 0x0E, and two shifts by six make 0xE000.
    char32_t c = byte & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    i += length;
    return c;
}

std::size_t code_point_width(char32_t c) {
    // Has to equal the length of the "-->" drawn in its place, or rows with an arrow would be
    // padded wrongly.
    if (c == 0xE000) {
        return 3; // the arrow marker
    }
    if (c < 0x1100) {
        return 1;
    }
    const bool wide = (c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
                      (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
                      (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
                      (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                      (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                      (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
                      (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD);
    return wide ? 2 : 1;
}

// The terminal sequences of a table, or none without colour. They are the ones the console
// renders for the markup "[green]|[/]", "[white]text[/]" and "[bright_blue]-->[/]" inside
// white, so a table looks as if it had been printed as markup, without being parsed again.
struct TableStyle {
    std::string_view border, text, arrow, reset;

    static TableStyle of(bool success, bool colour) {
        if (!colour) {
            return {"", "", "-->", ""};
        }
        // The reset after the arrow also ends the white of the text, so white is set again for
        // what follows.
        return {success ? "\x1b[32m" : "\x1b[31m", "\x1b[37m", "\x1b[94m-->\x1b[0m\x1b[37m",
                "\x1b[0m"};
    }
};

// Appends one line folded into pieces of at most `inner` columns, each a row of the table.
void append_folded(std::string& out, std::string_view line, std::size_t inner,
                   const TableStyle& style) {
    // Draws one table row; `used` is the width of the piece in columns, not its bytes, and sets
    // the padding before the right border.
    const auto append_piece = [&](std::string_view piece, std::size_t used) {
        out += style.border;
        out += '|';
        out += style.reset;
        out += ' ';
        out += style.text;
        for (std::size_t at = 0;;) {
            const auto arrow = piece.find(TABLE_ARROW, at);
            out.append(piece.substr(at, arrow == std::string_view::npos ? arrow : arrow - at));
            if (arrow == std::string_view::npos) {
                break;
            }
            out += style.arrow;
            at = arrow + TABLE_ARROW.size();
        }
        out += style.reset;
        out.append(inner - std::min(inner, used), ' ');
        out += ' ';
        out += style.border;
        out += '|';
        out += style.reset;
        out += '\n';
    };
    std::size_t piece_start = 0, used = 0, i = 0;
    while (i < line.size()) {
        const auto start = i;
        const auto w = code_point_width(next_code_point(line, i));
        // Cuts before the character that would not fit: with 16 columns, 15 narrow letters and a
        // wide character make a piece of 15, padded by one, and the wide one opens the next. Cuts
        // fall between characters, so an arrow marker is never split.
        if (used + w > inner && used > 0) {
            append_piece(line.substr(piece_start, start - piece_start), used);
            piece_start = start;
            used = 0;
        }
        used += w;
    }
    // Runs for an empty line as well, which gives a blank row between the borders.
    append_piece(line.substr(piece_start), used);
}

} // namespace

std::size_t display_width(std::string_view text) {
    std::size_t width = 0, i = 0;
    while (i < text.size()) {
        width += code_point_width(next_code_point(text, i));
    }
    return width;
}

std::size_t console_width() {
    if (const char* columns = std::getenv("COLUMNS")) {
        // Text that is no number reads as 0, so it is passed over like any value below 20 and the
        // terminal is asked instead.
        if (const long value = std::strtol(columns, nullptr, 10); value >= 20) {
            return static_cast<std::size_t>(value);
        }
    }
    winsize size{};
    if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&
        size.ws_col >= 20) {
        return size.ws_col;
    }
    return 100;
}

std::string render_log_table(const std::vector<std::string>& rows, bool success, std::size_t width,
                             bool colour) {
    // The minimum keeps the subtractions below from wrapping around.
    width = std::max<std::size_t>(width, 20);
    // The four columns are the border and one space on each side.
    const std::size_t inner = width - 4;
    const auto style = TableStyle::of(success, colour);
    std::string rule;
    rule += style.border;
    rule += '+';
    rule.append(width - 2, '-');
    rule += '+';
    rule += style.reset;
    rule += '\n';
    std::size_t size = 1 + rule.size();
    for (const auto& row : rows) {
        // Only an estimate to save reallocations; a row that folds often may outgrow it.
        size += rule.size() + row.size() * 2 + 32;
    }
    std::string out;
    out.reserve(size);
    out += '\n';
    out += rule;
    for (const std::string_view row : rows) {
        std::size_t start = 0;
        while (true) {
            const auto end = row.find('\n', start);
            append_folded(out, row.substr(start, end == std::string_view::npos ? end : end - start),
                          inner, style);
            if (end == std::string_view::npos) {
                break;
            }
            start = end + 1;
        }
        // The text ends with the line break of this rule, so the one print_plain adds makes the
        // empty line below the table.
        out += rule;
    }
    return out;
}

std::string render_progress_bar(std::string_view label, std::size_t done, std::size_t total,
                                std::size_t width) {
    // Nothing to do counts as complete, which also avoids a division by zero. Otherwise the share
    // is rounded down: 21 of 50 at width 30 fills 12. The cap at `width` keeps the count of dashes
    // below from wrapping around.
    const std::size_t filled = total == 0 ? width : std::min(width, done * width / total);
    const std::size_t percent = total == 0 ? 100 : done * 100 / total;
    return fmt::format("{} {:>3}% |{}{}| {}/{}", label, percent, std::string(filled, '#'),
                       std::string(width - filled, '-'), done, total);
}

} // namespace lirane
