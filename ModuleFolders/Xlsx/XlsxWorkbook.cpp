/*
 * Reads sheets out of the named parts of an xlsx package, which a PartReader supplies.
 * Construction follows the relationships from the package root to the workbook part, records the
 * sheets and loads the shared strings and date styles. Each call of sheet() then parses that
 * sheet's part anew and turns its cells into values with the help of this loaded state, so open()
 * has to finish first. Rows and cells are kept sparse and sorted, which the lookup by column
 * depends on.
 */
#include "ModuleFolders/Xlsx/XlsxWorkbook.h"

#include "ModuleFolders/Xlsx/XlsxDates.h"
#include "ModuleFolders/Xlsx/XlsxXml.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

namespace lirane {

using namespace xlsx;

namespace {

// The largest sheet a spreadsheet program makes.
constexpr std::uint32_t MAX_ROWS = 1'048'576;
// As letters the last column is XFD, 24 * 676 + 6 * 26 + 4 = 16384, so counted from 0 columns end
// at 16383.
constexpr std::uint32_t MAX_COLUMNS = 16'384;

// XlsxRow::cell returns a reference to this for a column without a cell, so it has to outlive
// every row.
const XlsxCell EMPTY_CELL;

// Keeps the slash, so that a name can be appended directly: "xl/workbook.xml" gives "xl/", and a
// part at the root gives an empty text.
std::string folder_of(const std::string& part) {
    const auto slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// A relationship's target, relative to the folder of the part that names it or absolute
// ("/xl/..."), as a part name.
std::string resolve(const std::string& folder, std::string_view target) {
    // From the folder "xl/worksheets/", the target "../media/a.xml" drops "worksheets" and gives
    // "xl/media/a.xml". A ".." above the root is ignored, as are empty segments and ".".
    std::vector<std::string> segments;
    std::string path =
        target.starts_with('/') ? std::string(target.substr(1)) : folder + std::string(target);
    std::size_t start = 0;
    while (start <= path.size()) {
        // The minimum turns npos into the end of the path, so the last segment is taken like the
        // others; start then passes the size and ends the loop.
        const auto end = std::min(path.find('/', start), path.size());
        const auto segment = path.substr(start, end - start);
        if (segment == "..") {
            if (!segments.empty()) {
                segments.pop_back();
            }
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    std::string name;
    for (const auto& segment : segments) {
        name += (name.empty() ? "" : "/") + segment;
    }
    return name;
}

// The target is already resolved to a part name from the package root.
struct Relationship {
    std::string type;
    std::string target;
};

// Column (from 0) and row (from 1) of a reference such as "B12"; false when it is not one.
bool parse_reference(std::string_view reference, std::uint32_t& column, std::uint32_t& row) {
    std::size_t i = 0;
    std::uint32_t letters = 0;
    while (i < reference.size() && std::isalpha(static_cast<unsigned char>(reference[i]))) {
        // The letters are digits 1 to 26 in base 26: for "AB12", A gives 1 and B gives 1 * 26 + 2
        // = 28, hence column 27 counted from 0.
        letters =
            letters * 26 + static_cast<std::uint32_t>(
                               std::toupper(static_cast<unsigned char>(reference[i])) - 'A' + 1);
        // Checked at every letter, so a long run of letters is refused before the number can
        // overflow.
        if (letters > MAX_COLUMNS) {
            return false;
        }
        ++i;
    }
    const auto digits = reference.substr(i);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), row);
    // The digits must reach the end of the text: "B", "12" and "B12x" all fail. On failure the row
    // may already be overwritten, while the column is not.
    if (letters == 0 || error != std::errc() || end != digits.data() + digits.size() || row == 0 ||
        row > MAX_ROWS) {
        return false;
    }
    column = letters - 1;
    return true;
}

std::string reference_of(std::uint32_t column, std::uint32_t row) {
    std::string letters;
    // There is no digit for zero, hence the n - 1 at each step. Column 27 starts with n = 28: 27 %
    // 26 gives "B", then n = 1 gives "A", together "AB".
    for (auto n = column + 1; n > 0; n = (n - 1) / 26) {
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    }
    return letters + std::to_string(row);
}

// A missing attribute reads as empty text and so counts as false.
bool is_true(const pugi::xml_attribute& attr) {
    const std::string_view value = attr.as_string();
    return value == "1" || value == "true";
}

} // namespace

// Blank goes by value and not only by presence: FALSE and any number equal to zero, such as "0.0",
// are blank too. Text of spaces is not, nor is a number that cannot be parsed.
bool XlsxCell::is_blank() const {
    switch (kind) {
    case Kind::Empty:
        return true;
    case Kind::Text:
        return text.empty();
    case Kind::Boolean:
        return text != "TRUE";
    case Kind::Number: {
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        return error == std::errc() && value == 0.0;
    }
    default:
        return false;
    }
}

// A binary search, which needs the cells sorted by column as sheet() leaves them. If a column
// occurs twice, the one earlier in the file is found. The reference leads into the row, or to the
// shared empty cell.
const XlsxCell& XlsxRow::cell(std::uint32_t column) const {
    const auto found = std::lower_bound(
        cells.begin(), cells.end(), column,
        [](const auto& entry, std::uint32_t wanted) { return entry.first < wanted; });
    return found != cells.end() && found->first == column ? found->second : EMPTY_CELL;
}

struct XlsxWorkbook::State {
    std::string name;
    PartReader parts;
    std::vector<std::string> sheet_names;
    // Runs parallel to sheet_names: open() adds to both together, and one index serves both.
    std::vector<std::string> sheet_parts;
    std::size_t active = 0;
    bool date1904 = false;
    std::optional<std::vector<std::string>> shared_strings; // none: no shared-strings part
    DateStyles date_styles;

    // For parts that must exist. Where a part may be absent, the code calls `parts` directly and
    // handles the empty result itself.
    std::string read(const std::string& part) const {
        auto bytes = parts(part);
        if (!bytes) {
            throw XlsxError(fmt::format("{}: the part {} is missing", name, part));
        }
        return std::move(*bytes);
    }

    std::map<std::string, Relationship> relationships(const std::string& part) const {
        // "xl/workbook.xml" has its relationships in "xl/_rels/workbook.xml.rels"; the empty part
        // name stands for the package itself and gives "_rels/.rels".
        const auto rels_part =
            folder_of(part) + "_rels/" + part.substr(folder_of(part).size()) + ".rels";
        std::map<std::string, Relationship> found;
        const auto xml = parts(rels_part);
        if (!xml) {
            // A part without relationships is normal, so this gives an empty map and no error.
            return found;
        }
        pugi::xml_document document;
        parse_part(document, *xml, name, rels_part);
        for_each_child(
            child(document, "Relationships"), "Relationship",
            [&](const pugi::xml_node& relationship) {
                // Targets are relative to the folder of the part that owns the relationships, not
                // to the "_rels" folder.
                found[attribute(relationship, "Id").as_string()] = {
                    attribute(relationship, "Type").as_string(),
                    resolve(folder_of(part), attribute(relationship, "Target").as_string())};
            });
        return found;
    }

    std::string workbook_part() const {
        for (const auto& [id, relationship] : relationships("")) {
            // Only the end of the type is compared, because the strict and the transitional form
            // of the format use different prefixes for the same relationship.
            if (relationship.type.ends_with("/officeDocument")) {
                return relationship.target;
            }
        }
        return "xl/workbook.xml";
    }

    void open() {
        const auto workbook = workbook_part();
        const auto xml = parts(workbook);
        if (!xml) {
            throw XlsxError(fmt::format("{}: not an xlsx workbook: it has no workbook part ({})",
                                        name, workbook));
        }
        pugi::xml_document document;
        parse_part(document, *xml, name, workbook);
        const auto root = child(document, "workbook");
        const auto rels = relationships(workbook);
        date1904 = is_true(attribute(child(root, "workbookPr"), "date1904"));
        for_each_child(child(root, "sheets"), "sheet", [&](const pugi::xml_node& sheet) {
            const std::string sheet_name = attribute(sheet, "name").as_string();
            // A sheet's part is found through its relationship, since neither its name nor its
            // position tells the part's file name.
            const auto relationship = rels.find(attribute(sheet, "id").as_string());
            if (relationship == rels.end()) {
                throw XlsxError(fmt::format("{}: {}: the sheet '{}' names no part of the workbook",
                                            name, workbook, sheet_name));
            }
            sheet_names.push_back(sheet_name);
            sheet_parts.push_back(relationship->second.target);
        });
        if (sheet_names.empty()) {
            throw XlsxError(fmt::format("{}: {}: the workbook has no sheets", name, workbook));
        }
        // A missing attribute reads as 0. An index past the last sheet becomes 0 as well, which is
        // valid because a workbook without sheets was refused above.
        active = attribute(child(child(root, "bookViews"), "workbookView"), "activeTab").as_uint();
        if (active >= sheet_names.size()) {
            active = 0;
        }
        for (const auto& [id, relationship] : rels) {
            if (relationship.type.ends_with("/sharedStrings")) {
                load_shared_strings(relationship.target);
            } else if (relationship.type.ends_with("/styles")) {
                load_styles(relationship.target);
            }
        }
    }

    void load_shared_strings(const std::string& part) {
        const auto xml = parts(part);
        if (!xml) {
            return; // reported when a cell refers to one
        }
        pugi::xml_document document;
        parse_part(document, *xml, name, part);
        // Created even when the part holds no strings, so that an empty table stays distinct from
        // a missing one; cell_value reports the two differently.
        auto& strings = shared_strings.emplace();
        for_each_child(child(document, "sst"), "si", [&](const pugi::xml_node& item) {
            // Every item is kept, empty ones included, because cells refer to strings by position.
            strings.push_back(string_item_text(item));
        });
    }

    // If the part is missing, the default DateStyles stays in place and numbers stay numbers.
    void load_styles(const std::string& part) {
        if (const auto xml = parts(part)) {
            pugi::xml_document document;
            parse_part(document, *xml, name, part);
            date_styles = DateStyles(child(document, "styleSheet"));
        }
    }

    // The part, column and row serve only to name the cell in error messages.
    XlsxCell cell_value(const pugi::xml_node& c, const std::string& part, std::uint32_t column,
                        std::uint32_t row) const {
        const std::string_view type = attribute(c, "t").as_string();
        const auto v = child(c, "v");
        XlsxCell cell;
        // Handled before the test for a value, because an inline string has its text under "is"
        // and needs no "v".
        if (type == "inlineStr") {
            cell.kind = XlsxCell::Kind::Text;
            cell.text = string_item_text(child(c, "is"));
            return cell;
        }
        if (!v) {
            return cell;
        }
        const std::string_view value = v.text().as_string();
        const auto fail = [&](std::string_view what) {
            return XlsxError(
                fmt::format("{}: {}, cell {}: {}", name, part, reference_of(column, row), what));
        };
        if (type == "s") {
            if (!shared_strings) {
                throw fail("refers to a shared string, but the workbook has no shared-strings "
                           "part");
            }
            std::size_t index = 0;
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), index);
            // The whole value must be an index within the table; "3x", "-1" and an empty value are
            // refused rather than read as some other string.
            if (error != std::errc() || end != value.data() + value.size() ||
                index >= shared_strings->size()) {
                throw fail(fmt::format("refers to shared string '{}', which the workbook's {} "
                                       "shared strings do not have",
                                       value, shared_strings->size()));
            }
            cell.kind = XlsxCell::Kind::Text;
            cell.text = (*shared_strings)[index];
        } else if (type == "str") {
            cell.kind = XlsxCell::Kind::Text;
            cell.text = unescape_ooxml(value);
        } else if (type == "b") {
            cell.kind = XlsxCell::Kind::Boolean;
            cell.text = value == "1" || value == "true" ? "TRUE" : "FALSE";
        } else if (type == "e") {
            cell.kind = XlsxCell::Kind::Error;
            cell.text = value;
        } else if (type == "d") {
            cell.kind = XlsxCell::Kind::Date;
            cell.text = value;
        } else {
            // Also covers cells without a type. The number's text is kept as the file has it, so
            // no digits change on the way through a double.
            cell.kind = XlsxCell::Kind::Number;
            cell.text = value;
            double number = 0;
            // A cell without a style attribute counts as style 0. With a date style, "1.5" becomes
            // "1900-01-01 12:00:00".
            if (date_styles.is_date(attribute(c, "s").as_uint()) &&
                std::from_chars(value.data(), value.data() + value.size(), number).ec ==
                    std::errc()) {
                // A count that date_text cannot show leaves the cell the plain number set above.
                if (auto date = date_text(number, date1904); !date.empty()) {
                    cell.kind = XlsxCell::Kind::Date;
                    cell.text = std::move(date);
                }
            }
        }
        return cell;
    }

    // The index counts from 0, but the message counts from 1 as a reader would. Nothing is cached,
    // so a caller that needs a sheet repeatedly should keep the result.
    XlsxSheet sheet(std::size_t index) const {
        if (index >= sheet_parts.size()) {
            throw XlsxError(fmt::format("{}: the workbook has no sheet {}", name, index + 1));
        }
        const auto& part = sheet_parts[index];
        const auto xml = read(part);
        pugi::xml_document document;
        parse_part(document, xml, name, part);
        XlsxSheet sheet{sheet_names[index], {}};
        std::uint32_t row_number = 0;
        for_each_child(
            child(child(document, "worksheet"), "sheetData"), "row",
            [&](const pugi::xml_node& row_node) {
                const auto r = attribute(row_node, "r");
                // A row without a number follows the one before it: 3, none, none gives 3, 4, 5,
                // and a first row without one is 1.
                row_number = r ? r.as_uint() : row_number + 1;
                // Text that is not a number reads as 0, so this refuses it along with numbers out
                // of range.
                if (row_number == 0 || row_number > MAX_ROWS) {
                    throw XlsxError(
                        fmt::format("{}: {}: a row is numbered '{}'", name, part, r.as_string()));
                }
                XlsxRow row{row_number, {}};
                std::uint32_t column = 0;
                bool first = true;
                for_each_child(row_node, "c", [&](const pugi::xml_node& c) {
                    const auto reference = attribute(c, "r");
                    std::uint32_t cell_row = row_number;
                    if (reference) {
                        // Sets the column, from which later cells without a reference go on
                        // counting.
                        if (!parse_reference(reference.as_string(), column, cell_row)) {
                            throw XlsxError(
                                fmt::format("{}: {}, row {}: '{}' is not a cell reference", name,
                                            part, row_number, reference.as_string()));
                        }
                    } else if (!first) {
                        // Skipped for the first cell, which stays in column 0 when it has no
                        // reference. After "B1", two cells without one get columns 2 and 3.
                        ++column;
                    }
                    first = false;
                    // Only counting on can get here; parse_reference already refuses columns
                    // beyond the last.
                    if (column >= MAX_COLUMNS) {
                        throw XlsxError(
                            fmt::format("{}: {}, row {}: more cells than a sheet has columns", name,
                                        part, row_number));
                    }
                    auto cell = cell_value(c, part, column, row_number);
                    if (cell.kind != XlsxCell::Kind::Empty) {
                        row.cells.emplace_back(column, std::move(cell));
                    }
                });
                // XlsxRow::cell searches by halves and needs this order; the file may list cells
                // in another.
                std::stable_sort(row.cells.begin(), row.cells.end(),
                                 [](const auto& a, const auto& b) { return a.first < b.first; });
                // Rows without any value are left out, so a position in `rows` is not a row
                // number; XlsxRow::number gives that.
                if (!row.cells.empty()) {
                    sheet.rows.push_back(std::move(row));
                }
            });
        // Row elements with the same number are not merged; they stay separate entries in file
        // order.
        std::stable_sort(sheet.rows.begin(), sheet.rows.end(),
                         [](const XlsxRow& a, const XlsxRow& b) { return a.number < b.number; });
        return sheet;
    }
};

XlsxWorkbook::XlsxWorkbook(std::string name, PartReader parts) : state_(std::make_unique<State>()) {
    state_->name = std::move(name);
    state_->parts = std::move(parts);
    // Last, because it reads through `parts` and puts `name` into its errors. If it throws, no
    // workbook object comes into being.
    state_->open();
}

// Defaulted here, after State is defined, because destroying the owned State needs its full type.
XlsxWorkbook::~XlsxWorkbook() = default;
XlsxWorkbook::XlsxWorkbook(XlsxWorkbook&&) noexcept = default;
XlsxWorkbook& XlsxWorkbook::operator=(XlsxWorkbook&&) noexcept = default;

// The reference leads into the State and must not be used after that State is destroyed.
const std::vector<std::string>& XlsxWorkbook::sheet_names() const {
    return state_->sheet_names;
}

std::size_t XlsxWorkbook::active_sheet_index() const {
    return state_->active;
}

XlsxSheet XlsxWorkbook::sheet(std::size_t index) const {
    return state_->sheet(index);
}

} // namespace lirane
