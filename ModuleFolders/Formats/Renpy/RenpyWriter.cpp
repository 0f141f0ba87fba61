/*
 * Rewrites a script by reading the source again, replacing quoted text line by line and joining
 * the lines. Replacement never adds or removes an element of the line list, so the indices stored
 * by the reader stay valid throughout. An item whose index or quotes cannot be used is reported,
 * and its line is left as it is.
 */
#include "ModuleFolders/Formats/Renpy/RenpyWriter.h"

#include "Base/Base.h"
#include "Base/TextFile.h"
#include "ModuleFolders/FileOutputer/WriterUtil.h"
#include "ModuleFolders/Formats/Renpy/RenpyDialogue.h"

#include <fmt/format.h>

namespace lirane {

namespace {

// Used for the warning only; the line that is written keeps its ending.
std::string_view without_line_ending(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    return line;
}

// The line with the text between its quotes replaced, or none when it has no usable pair of
// quotes. The opening quote is the first one after the tag (so a character expression with
// quoted arguments is passed over), the closing one the last of the line.
std::optional<std::string> rewritten(std::string_view line, const Json& tag,
                                     const std::string& text) {
    // In `Character("Eve") "Hi"` the tag is 16 characters long, so the search starts at 16 and
    // finds the quote at 17, not the one at 10. A tag that is not in the line leaves the search at
    // 0.
    std::size_t search_from = 0;
    if (tag.is_string() && !tag.get_ref<const std::string&>().empty()) {
        const auto& name = tag.get_ref<const std::string&>();
        if (const auto at = line.find(name); at != std::string_view::npos) {
            search_from = at + name.size();
        }
    }
    const auto opening = line.find('"', search_from);
    const auto closing = line.rfind('"');
    // Both searches land on the same quote when only one follows the tag, and closing lies before
    // opening in no usable line.
    if (opening == std::string_view::npos || closing == std::string_view::npos ||
        closing <= opening) {
        return std::nullopt;
    }
    std::string result(line.substr(0, opening + 1));
    result += escape_renpy_quotes(text);
    // Copies from the closing quote on, so whatever follows it, including the line ending,
    // survives.
    result += line.substr(closing);
    return result;
}

} // namespace

RenpyWriter::RenpyWriter(const WriterInitParams& params)
    : BaseTranslationWriter(params.output_config) {}

void RenpyWriter::on_write_translated(const std::filesystem::path& output_path,
                                      const CacheFile& file, const PreWriteMetadata& /*metadata*/,
                                      const std::filesystem::path& source_path) {
    const std::string source = read_text_file(source_path);
    const auto source_lines = renpy_lines_with_endings(source);
    std::vector<std::string> lines(source_lines.begin(), source_lines.end());
    for (const auto& item : file.items()) {
        const Json number = item->get_extra("new_line_num");
        // A missing or non-integer index becomes -1 and so takes the same warning path as one
        // beyond the last line, which happens when the source has become shorter since it was
        // read.
        const std::int64_t n = number.is_number_integer() ? number.get<std::int64_t>() : -1;
        if (n < 0 || static_cast<std::size_t>(n) >= lines.size()) {
            Base::warning(fmt::format("警告: 项目的行号 {} 无效。正在跳过。",
                                      number.is_null() ? "None" : number.dump()));
            continue;
        }
        auto& line = lines[static_cast<std::size_t>(n)];
        if (auto changed = rewritten(line, item->get_extra("tag"), item->final_text())) {
            line = std::move(*changed);
        } else {
            Base::warning(fmt::format("警告: 无法在行 {} 中为项目找到有效的引号对。原始内容:\n{}",
                                      n, without_line_ending(line)));
        }
    }
    // Every line already carries its own ending, so plain concatenation restores the script and no
    // separator may be added.
    std::string out;
    out.reserve(source.size());
    for (const auto& line : lines) {
        out += line;
    }
    write_text_output_verbatim(output_path, out, "utf-8");
}

} // namespace lirane
