#pragma once

#include <cstddef>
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
    // The longest text a cell holds, in characters (Unicode code points, as spreadsheet
    // programs and libxlsxwriter count them).
    static constexpr std::size_t MAX_CELL_CHARACTERS = 32'767;
    // The name of the one sheet.
    static constexpr std::string_view SHEET_NAME = "Sheet1";

    enum class CellFit { WHOLE, CUT };

    explicit XlsxSheetWriter(std::filesystem::path path);

    // Row and column from 0; a later text for the same cell replaces the earlier one. Control
    // characters that a cell cannot hold (all but tab, line feed and carriage return) are
    // left out, and ill-formed UTF-8 becomes U+FFFD. A text longer than a cell holds keeps
    // its first MAX_CELL_CHARACTERS characters (cut between two characters, never inside one)
    // and gives CUT, so that the caller can say which text was cut: one long text must not
    // cost the whole workbook. Throws XlsxError naming the file when the cell is outside a
    // sheet.
    CellFit write_text(std::uint32_t row, std::uint32_t column, std::string_view text);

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
