/*
 * Flags the lines that are not prose in one forward pass, giving one flag per input line. A
 * front-matter block is marked first; from there each line is tested as a fence, then as a
 * comment, then as a link reference. A fence or comment consumes lines up to its end, so nothing
 * inside it is tested for another kind. Apart from front_matter_end the helpers judge a single
 * line, and non_prose_lines holds the position and the open block.
 */
#include "ModuleFolders/Formats/Md/MarkdownRegions.h"

#include "ModuleFolders/Formats/Txt/TxtReader.h"

#include <algorithm>
#include <string>

namespace lirane {

namespace {

std::string_view without_indent(std::string_view line) {
    const auto start = line.find_first_not_of(" \t");
    return start == std::string_view::npos ? std::string_view() : line.substr(start);
}

std::string_view without_trailing_blanks(std::string_view line) {
    const auto end = line.find_last_not_of(" \t");
    return end == std::string_view::npos ? std::string_view() : line.substr(0, end + 1);
}

// A fence: three or more backticks or tildes; a backtick fence's info string holds none.
struct Fence {
    char mark = 0;
    std::size_t length = 0;
};

Fence fence_of(std::string_view line) {
    const std::string_view text = without_indent(line);
    if (text.empty() || (text[0] != '`' && text[0] != '~')) {
        return {};
    }
    const char mark = text[0];
    // A line of nothing but marks gives npos, which min turns into the whole length. "```cpp" has
    // length 3; "```a``` b" is refused because of the later backticks, being inline code.
    const std::size_t length = std::min(text.find_first_not_of(mark), text.size());
    if (length < 3 || (mark == '`' && text.substr(length).find('`') != std::string_view::npos)) {
        return {};
    }
    return {mark, length};
}

bool closes(const Fence& open, std::string_view line) {
    // A closer carries no info string and may be longer than the opener: "````" closes "```", but
    // "``" and "```cpp" do not.
    const std::string_view text = without_trailing_blanks(without_indent(line));
    return text.size() >= open.length &&
           text.find_first_not_of(open.mark) == std::string_view::npos;
}

// The start of a link reference definition: "[label]:" with at most three blanks of
// indentation, then its destination on the same line or the next. "[^note]:" is a footnote,
// whose text is prose.
enum class LinkReference { NONE, WHOLE, DESTINATION_ON_NEXT_LINE };

LinkReference link_reference_of(std::string_view line) {
    const auto indent = line.find_first_not_of(' ');
    // Only spaces are counted, so a line indented with a tab stops at the tab and is no
    // definition.
    if (indent == std::string_view::npos || indent > 3 || line[indent] != '[' ||
        line.substr(indent + 1).starts_with('^')) {
        return LinkReference::NONE;
    }
    const auto close = line.find("]:", indent + 1);
    // "[]:" has no label, and "[a][b]: x" would have the label "a][b", whose brackets rule it out.
    if (close == std::string_view::npos || close == indent + 1 ||
        line.substr(indent + 1, close - indent - 1).find_first_of("[]") != std::string_view::npos) {
        return LinkReference::NONE;
    }
    return without_indent(line.substr(close + 2)).empty() ? LinkReference::DESTINATION_ON_NEXT_LINE
                                                          : LinkReference::WHOLE;
}

// The index of the line closing a front-matter block that opens the text, or 0 when the text
// has none.
std::size_t front_matter_end(const std::vector<std::string_view>& lines) {
    if (lines.empty()) {
        return 0;
    }
    const std::string_view first =
        without_trailing_blanks(TxtReader::without_byte_order_marks(lines[0]));
    if (first != "---" && first != "+++") {
        return 0;
    }
    // Starting at 1 keeps the opening line from closing itself and leaves 0 free to mean none.
    // Leading blanks are not cut, so an indented "---" inside the block does not end it.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = without_trailing_blanks(lines[i]);
        if (line == first || (first == "---" && line == "...")) {
            return i;
        }
    }
    return 0; // never closed: a thematic break, not front matter
}

} // namespace

std::vector<bool> non_prose_lines(const std::vector<std::string_view>& lines) {
    std::vector<bool> non_prose(lines.size(), false);
    std::size_t i = 0;
    if (const std::size_t end = front_matter_end(lines); end > 0) {
        for (; i <= end; ++i) {
            non_prose[i] = true;
        }
    }
    while (i < lines.size()) {
        if (const Fence fence = fence_of(lines[i]); fence.length > 0) {
            non_prose[i++] = true;
            while (i < lines.size()) {
                const bool last = closes(fence, lines[i]);
                non_prose[i++] = true;
                if (last) {
                    break;
                }
            }
            continue;
        }
        if (without_indent(lines[i]).starts_with("<!--")) {
            const std::string_view opening = without_indent(lines[i]).substr(4);
            bool closed = opening.find("-->") != std::string_view::npos;
            non_prose[i++] = true;
            while (!closed && i < lines.size()) {
                // The closing line is marked whole, so words after "-->" on it are not prose
                // either.
                closed = lines[i].find("-->") != std::string_view::npos;
                non_prose[i++] = true;
            }
            continue;
        }
        switch (link_reference_of(lines[i])) {
        case LinkReference::WHOLE:
            non_prose[i] = true;
            break;
        case LinkReference::DESTINATION_ON_NEXT_LINE:
            // Without a destination below it the line stays prose. Otherwise the ++i here steps
            // onto the destination and the one after the switch steps past it: "[a]:" at index 4
            // marks 4 and 5, and the scan goes on at 6.
            if (i + 1 < lines.size() && !without_indent(lines[i + 1]).empty()) {
                non_prose[i] = true;
                non_prose[++i] = true;
            }
            break;
        case LinkReference::NONE:
            break;
        }
        ++i;
    }
    return non_prose;
}

} // namespace lirane
