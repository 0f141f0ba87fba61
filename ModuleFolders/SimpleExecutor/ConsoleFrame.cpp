/*
 * Builds the text pieces of a console frame, counting characters rather than bytes so that
 * multi-byte titles get the intended number of blanks around them.
 */
#include "ModuleFolders/SimpleExecutor/ConsoleFrame.h"

#include "Base/Utf8.h"

namespace lirane {

namespace {

constexpr std::size_t INNER = ConsoleFrame::WIDTH - 2;

std::string repeated(std::string_view piece, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        out += piece;
    }
    return out;
}

std::size_t characters(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += utf8_step(text, at).length) {
        ++count;
    }
    return count;
}

} // namespace

// Width 5 with two characters leaves 3 blanks, both odd, so 2 go left and 1 right; width 48 with
// five characters leaves 43, and the extra one goes right.
std::string ConsoleFrame::centred(std::string_view text, std::size_t width) {
    const auto length = characters(text);
    if (length >= width) {
        return std::string(text);
    }
    const auto padding = width - length;
    // Python gives the odd blank to the left only when both the padding and the width are odd.
    const auto left = padding / 2 + (padding & width & 1);
    return std::string(left, ' ') + std::string(text) + std::string(padding - left, ' ');
}

std::string ConsoleFrame::header(std::string_view title) {
    return "╔" + repeated("═", INNER) + "\n║" + centred(title, INNER) + "\n╠" +
           repeated("═", INNER);
}

std::string ConsoleFrame::rule() {
    return "├" + repeated("─", INNER);
}

} // namespace lirane
