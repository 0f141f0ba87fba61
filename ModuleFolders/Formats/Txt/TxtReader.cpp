/*
 * Splits decoded text into lines and turns them into items, folding blank lines into a count on
 * the item before them. on_read_source passes the text to items_of, which marks the blank lines
 * and hands lines and marks to the second items_of; a caller with other rules for folding can
 * start there. Lines are views into the text until an item copies its line, so the text must live
 * that long.
 */
#include "ModuleFolders/Formats/Txt/TxtReader.h"

#include "Base/StringUtil.h"

namespace lirane {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// Length in bytes of the line boundary at text[i], or 0 when there is none.
std::size_t line_boundary_at(std::string_view text, std::size_t i) {
    // The text is matched as UTF-8 bytes. 0xC2 and 0xE2 only ever begin a character, so a match
    // cannot start inside another one.
    const auto c = static_cast<unsigned char>(text[i]);
    // CR LF counts as one boundary; taken singly, the two would yield an extra blank line.
    if (c == '\r') {
        return i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
    }
    if (c == '\n' || c == 0x0B || c == 0x0C || (c >= 0x1C && c <= 0x1E)) {
        return 1;
    }
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85) {
        return 2; // U+0085
    }
    if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80) {
        const auto last = static_cast<unsigned char>(text[i + 2]);
        return last == 0xA8 || last == 0xA9 ? 3 : 0; // U+2028, U+2029
    }
    return 0;
}

} // namespace

std::string_view TxtReader::without_byte_order_marks(std::string_view line) {
    while (line.starts_with(BYTE_ORDER_MARK)) {
        line.remove_prefix(BYTE_ORDER_MARK.size());
    }
    return line;
}

std::vector<std::size_t> TxtReader::item_lines(const std::vector<bool>& folded) {
    std::vector<std::size_t> lines;
    for (std::size_t i = 0; i < folded.size(); ++i) {
        if (i == 0 || !folded[i]) {
            lines.push_back(i);
        }
    }
    return lines;
}

TxtReader::TxtReader(const ReaderInitParams& params, std::optional<std::size_t> look_ahead_limit)
    : BaseSourceReader(params.input_config), look_ahead_limit_(look_ahead_limit) {}

std::vector<std::string_view> TxtReader::split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // For example, "A\r\n\nB\n" gives "A", an empty line and "B".
    for (std::size_t i = 0; i < text.size();) {
        if (const auto length = line_boundary_at(text, i); length > 0) {
            lines.push_back(text.substr(start, i - start));
            i += length;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

CacheFilePtr TxtReader::items_of(std::string_view text) const {
    const auto lines = split_lines(text);
    std::vector<bool> folded(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        folded[i] = is_blank(lines[i]);
    }
    return items_of(lines, folded);
}

CacheFilePtr TxtReader::items_of(const std::vector<std::string_view>& lines,
                                 const std::vector<bool>& folded) const {
    auto file = std::make_shared<CacheFile>();
    for (const std::size_t i : item_lines(folded)) {
        std::int64_t blank_lines = 0;
        // With a limit of 1, three blank lines give a count of 1, and the other two are neither
        // counted nor items. folded must be as long as lines.
        for (std::size_t next = i + 1; next < lines.size() && folded[next]; ++next) {
            if (look_ahead_limit_ && next - i > *look_ahead_limit_) {
                break;
            }
            ++blank_lines;
        }
        auto item = std::make_shared<CacheItem>(0, std::string(without_byte_order_marks(lines[i])));
        item->set_extra("line_break", blank_lines);
        file->add_item(std::move(item));
    }
    return file;
}

CacheFilePtr TxtReader::on_read_source(const std::filesystem::path& path,
                                       const PreReadMetadata& metadata) {
    return items_of(read_text(path, metadata));
}

} // namespace lirane
