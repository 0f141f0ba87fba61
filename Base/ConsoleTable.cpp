#include "Base/ConsoleTable.h"

#include "Base/Console.h"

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
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    if (length == 1 || i + length > text.size()) {
        ++i;
        return byte;
    }
    char32_t c = byte & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    i += length;
    return c;
}

std::size_t code_point_width(char32_t c) {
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

// Folds one line into pieces of at most `width` columns.
std::vector<std::string> fold(std::string_view line, std::size_t width) {
    std::vector<std::string> pieces(1);
    std::size_t used = 0, i = 0;
    while (i < line.size()) {
        const auto start = i;
        const auto c = next_code_point(line, i);
        const auto w = code_point_width(c);
        if (used + w > width && used > 0) {
            pieces.emplace_back();
            used = 0;
        }
        pieces.back().append(line.substr(start, i - start));
        used += w;
    }
    return pieces;
}

std::string with_arrows(std::string escaped) {
    std::string out;
    std::size_t pos = 0;
    while (true) {
        const auto found = escaped.find(TABLE_ARROW, pos);
        out.append(escaped, pos, found == std::string::npos ? std::string::npos : found - pos);
        if (found == std::string::npos) {
            return out;
        }
        out += "[bright_blue]-->[/]";
        pos = found + TABLE_ARROW.size();
    }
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

std::string render_log_table(const std::vector<std::string>& rows, bool success,
                             std::size_t width) {
    width = std::max<std::size_t>(width, 20);
    const std::size_t inner = width - 4;
    const std::string colour = success ? "green" : "red";
    const std::string rule = fmt::format("[{}]+{}+[/]", colour, std::string(width - 2, '-'));
    const std::string bar = fmt::format("[{}]|[/]", colour);
    std::string out = "\n" + rule + "\n";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::size_t start = 0;
        const std::string_view row = rows[r];
        while (start <= row.size()) {
            const auto end = row.find('\n', start);
            const auto line = row.substr(
                start, end == std::string_view::npos ? std::string_view::npos : end - start);
            for (const auto& piece : fold(line, inner)) {
                const auto padding = inner - std::min(inner, display_width(piece));
                out += bar + " [white]" + with_arrows(Console::escape(piece)) + "[/]" +
                       std::string(padding, ' ') + " " + bar + "\n";
            }
            if (end == std::string_view::npos) {
                break;
            }
            start = end + 1;
        }
        out += rule + "\n";
    }
    return out;
}

std::string render_progress_bar(std::string_view label, std::size_t done, std::size_t total,
                                std::size_t width) {
    const std::size_t filled = total == 0 ? width : std::min(width, done * width / total);
    const std::size_t percent = total == 0 ? 100 : done * 100 / total;
    return fmt::format("{} {:>3}% |{}{}| {}/{}", label, percent, std::string(filled, '#'),
                       std::string(width - filled, '-'), done, total);
}

} // namespace lirane
