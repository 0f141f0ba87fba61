#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lirane {

// One line of a text as it was held back: what stood around its core, or, for a blank line,
// the whole line.
struct HeldLine {
    std::string prefix;
    std::string suffix;
    bool is_empty = false;
    std::string original_whitespace;
};

// What a text's lines held back: its line breaks as written, in order, and each line's parts.
struct LineAffixRecord {
    std::vector<std::string> line_endings;
    std::vector<HeldLine> lines;
};

// What the model should not see of a text's lines: line breaks of every kind ("\r\n", "\r",
// "<br/>" tags), blank lines, and the white space (for Japanese sources: everything that is
// not Japanese) around each line.
struct StrippedLines {
    std::string text; // the cores of the non-blank lines, joined by "\n"
    LineAffixRecord record;
};

StrippedLines strip_and_record_affixes(const std::string& text, std::string_view source_lang);

// The record of a value that is not a text: one line, nothing held back.
LineAffixRecord single_line_record();

// Puts the held-back parts back around the translated lines. Lines the model dropped come
// back empty, surplus lines are dropped; both with a warning.
std::string restore_affix_whitespace(const std::string& translation, const LineAffixRecord& record);

} // namespace lirane
