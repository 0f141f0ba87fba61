#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lirane {

// A spreadsheet that cannot be read; the message names the workbook, the part and, where it
// applies, the cell.
struct XlsxError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One cell's value, as text the way a reader of the sheet sees it.
struct XlsxCell {
    enum class Kind : std::uint8_t { Empty, Text, Number, Boolean, Error, Date };

    Kind kind = Kind::Empty;
    // Text as it stands (rich-text runs joined, phonetic guides left out); a number as the
    // sheet stores it ("1.5"); TRUE or FALSE; an error code ("#N/A"); a date or time in a
    // date format as "2024-03-01 12:30:00" (a time of day alone as "12:30:00").
    std::string text;

    // Whether the cell holds nothing a sheet's user would call a value: no value, empty text,
    // the number zero or FALSE.
    bool is_blank() const;
};

// The cells of one row that hold something, by column (0 is column A), in column order.
struct XlsxRow {
    std::uint32_t number = 0; // from 1
    std::vector<std::pair<std::uint32_t, XlsxCell>> cells;

    // The cell of a column; an empty one when the row has none there.
    const XlsxCell& cell(std::uint32_t column) const;
};

// One worksheet: its rows that hold cells, in row order.
struct XlsxSheet {
    std::string name;
    std::vector<XlsxRow> rows;
};

// An xlsx workbook opened for reading: its sheet names and which is active, and each sheet's
// cells with the shared strings and the date formats of the styles resolved. Formulas give
// their cached results. The workbook's parts are read when it is opened; a sheet's own part
// when it is asked for.
class XlsxWorkbook {
public:
    // The bytes of a part by its name in the package ("xl/workbook.xml"), or none when the
    // package has no such part.
    using PartReader = std::function<std::optional<std::string>(const std::string& name)>;

    // Opens an xlsx file. Throws XlsxError (or the ZIP module's error for a damaged archive).
    explicit XlsxWorkbook(const std::filesystem::path& path);
    // A workbook whose parts come from elsewhere; `name` is what messages call it.
    XlsxWorkbook(std::string name, PartReader parts);
    ~XlsxWorkbook();
    XlsxWorkbook(XlsxWorkbook&&) noexcept;
    XlsxWorkbook& operator=(XlsxWorkbook&&) noexcept;

    const std::vector<std::string>& sheet_names() const;
    // The sheet shown when the workbook is opened (the first when the workbook says none).
    std::size_t active_sheet_index() const;

    XlsxSheet sheet(std::size_t index) const;
    XlsxSheet active_sheet() const { return sheet(active_sheet_index()); }

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace lirane
