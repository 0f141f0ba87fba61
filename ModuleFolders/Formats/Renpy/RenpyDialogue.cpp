/*
 * Finds the quoted text in a script line, escapes text that is to go between quotes, and cuts a
 * script into lines that keep their endings. The line indices rest on TxtReader::split_lines, so
 * whoever stores an index and whoever uses it must both split that way.
 */
#include "ModuleFolders/Formats/Renpy/RenpyDialogue.h"

#include "Base/StringUtil.h"
#include "ModuleFolders/Formats/Txt/TxtReader.h"

namespace lirane {

std::optional<RenpyDialogue> renpy_dialogue(std::string_view line) {
    const auto last = line.rfind('"');
    // A lone quote at position 0 must stop here: last - 1 would wrap around and the next search
    // would find the same quote again.
    if (last == std::string_view::npos || last == 0) {
        return std::nullopt;
    }
    const auto opening = line.rfind('"', last - 1);
    if (opening == std::string_view::npos) {
        return std::nullopt;
    }
    // For `e "Hi"` the quotes stand at 2 and 5, which gives the tag "e" and the two characters
    // "Hi".
    return RenpyDialogue{std::string(trim(line.substr(0, opening))),
                         std::string(line.substr(opening + 1, last - opening - 1))};
}

std::string escape_renpy_quotes(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::string_view rest = text.substr(i);
        std::size_t kept = 0;
        // The pairs are tested before the single quote and consumed whole, so their second quote
        // is not looked at again: `""` stays, while `"a"` becomes `\"a\"`.
        if (rest.starts_with("\\\"") || rest.starts_with("\"\"")) {
            kept = 2;
        } else if (rest.starts_with("\" \"")) {
            kept = 3;
        } else if (rest.front() == '"') {
            escaped += "\\\"";
            ++i;
            continue;
        } else {
            kept = 1;
        }
        escaped += rest.substr(0, kept);
        i += kept;
    }
    return escaped;
}

std::vector<std::string_view> renpy_lines_with_endings(std::string_view text) {
    // The reader splits at the same line boundaries; each line here runs to the start of
    // the next one, so its ending comes with it.
    const auto lines = TxtReader::split_lines(text);
    std::vector<std::string_view> pieces;
    pieces.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The offset is a pointer difference, so split_lines must return views into this same
        // text; the pieces are likewise valid only while the text lives.
        const auto begin = static_cast<std::size_t>(lines[i].data() - text.data());
        const auto end = i + 1 < lines.size()
                             ? static_cast<std::size_t>(lines[i + 1].data() - text.data())
                             : text.size();
        pieces.push_back(text.substr(begin, end - begin));
    }
    return pieces;
}

} // namespace lirane
