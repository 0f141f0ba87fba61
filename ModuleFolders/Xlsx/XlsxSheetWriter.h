#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lirane {

// A new xlsx workbook of one sheet whose cells are written as text, never as formulas or
// numbers. Cells may come in any order; they are kept until save(), which writes them row by
// row (the fast way to write a large sheet). Nothing appears at the path until save()
// succeeds: the workbook is written to a temporary file beside it and renamed, so a failed
// write never leaves half a workbook or touches a file of that name.
class XlsxSheetWriter {
public:
    explicit XlsxSheetWriter(std::filesystem::path path);

    // Row and column from 0; a later text for the same cell replaces the earlier one. Control
    // characters that a cell cannot hold (all but tab, line feed and carriage return) are
    // left out, and ill-formed UTF-8 becomes U+FFFD. Throws XlsxError naming the file and the
    // cell when the text is longer than a cell holds.
    void write_text(std::uint32_t row, std::uint32_t column, std::string_view text);

    // Throws XlsxError naming the file when the workbook cannot be written.
    void save();

    // The text as a cell holds it (see write_text).
    static std::string cell_text(std::string_view text);

private:
    struct Cell {
        std::uint32_t row;
        std::uint32_t column;
        std::string text;
    };

    std::filesystem::path path_;
    std::vector<Cell> cells_;
};

} // namespace lirane
