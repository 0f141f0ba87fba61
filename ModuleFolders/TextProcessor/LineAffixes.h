#pragma once

#include "Base/Json.h"

#include <string>
#include <string_view>

namespace lirane {

// What the model should not see of a text's lines: line breaks of every kind ("\r\n", "\r",
// "<br/>" tags), blank lines, and the white space (for Japanese sources: everything that is
// not Japanese) around each line.
struct StrippedLines {
    std::string text; // the cores of the non-blank lines, joined by "\n"
    Json record;      // the `affix_whitespace_storage` entry of the text
};

StrippedLines strip_and_record_affixes(const std::string& text, std::string_view source_lang);

// The record of a value that is not a text: one line, nothing held back.
Json single_line_record();

// Puts the held-back parts back around the translated lines. Lines the model dropped come
// back empty, surplus lines are dropped; both with a warning.
std::string restore_affix_whitespace(const std::string& translation, const Json& record);

} // namespace lirane
