#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

struct lxw_workbook;
struct lxw_worksheet;

namespace lirane {

// A new xlsx workbook of one sheet whose cells are written as text, never as formulas or
// numbers. Nothing appears at the path until save() succeeds: the workbook is written to a
// temporary file beside it and renamed, so a failed write never leaves half a workbook or
// touches a file of that name.
class XlsxSheetWriter {
public:
    explicit XlsxSheetWriter(std::filesystem::path path);
    ~XlsxSheetWriter();
    XlsxSheetWriter(const XlsxSheetWriter&) = delete;
    XlsxSheetWriter& operator=(const XlsxSheetWriter&) = delete;

    // Row and column from 0. Control characters that a cell cannot hold (all but tab, line
    // feed and carriage return) are left out, and ill-formed UTF-8 becomes U+FFFD. Throws
    // XlsxError naming the file and the cell when the text is longer than a cell holds.
    void write_text(std::uint32_t row, std::uint32_t column, std::string_view text);

    // Throws XlsxError naming the file when the workbook cannot be written.
    void save();

    // The text as a cell holds it (see write_text).
    static std::string cell_text(std::string_view text);

private:
    std::filesystem::path path_;
    std::filesystem::path temporary_;
    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* worksheet_ = nullptr;
};

} // namespace lirane
