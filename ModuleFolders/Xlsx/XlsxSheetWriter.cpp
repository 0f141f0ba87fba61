/*
 * Gathers cell texts in memory and writes them in one pass through libxlsxwriter. write_text
 * cleans and shortens a text before storing it, so save() only has to order the cells, drop the
 * replaced ones and write the rest. Saving ends with closing the workbook and then renaming the
 * temporary file, in that order, because the file is complete only once it is closed.
 */
#include "ModuleFolders/Xlsx/XlsxSheetWriter.h"

#include "Base/Utf8.h"
#include "ModuleFolders/Xlsx/XlsxWorkbook.h"

#include <fmt/format.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <memory>
#include <unistd.h>

namespace lirane {

namespace {

// XML 1.0 cannot carry these characters, not even as numeric references.
bool is_forbidden_control(unsigned char c) {
    return c <= 0x08 || c == 0x0B || c == 0x0C || (c >= 0x0E && c <= 0x1F);
}

bool starts_character(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// Where the character after the first `count` characters of well-formed UTF-8 starts; npos
// when the text has no more than `count` characters.
std::size_t end_of_characters(std::string_view text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The count goes up only at first bytes. For "aéb" and a count of 2, "a" and "é" raise it
        // to 2 and "b" matches at byte 3.
        if (starts_character(text[i]) && seen++ == count) {
            return i;
        }
    }
    return std::string_view::npos;
}

// Closes the workbook when save() leaves early or a cell fails to write; closing is also what
// frees it.
struct WorkbookCloser {
    void operator()(lxw_workbook* workbook) const { workbook_close(workbook); }
};

} // namespace

std::string XlsxSheetWriter::cell_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto step = utf8_step(text, i);
        if (!step.valid) {
            // With ill-formed bytes replaced, the result is well-formed, which end_of_characters
            // relies on.
            out += "\xEF\xBF\xBD";
        } else if (step.length > 1 || !is_forbidden_control(static_cast<unsigned char>(text[i]))) {
            out.append(text.substr(i, step.length));
        }
        // Ill-formed input moves on by the step's length too, so the loop needs that length to be
        // at least one.
        i += step.length;
    }
    return out;
}

XlsxSheetWriter::XlsxSheetWriter(std::filesystem::path path) : path_(std::move(path)) {}

XlsxSheetWriter::CellFit XlsxSheetWriter::write_text(std::uint32_t row, std::uint32_t column,
                                                     std::string_view text) {
    if (row >= LXW_ROW_MAX || column >= LXW_COL_MAX) {
        throw XlsxError(fmt::format("{}: row {}, column {} is outside a sheet", path_.string(),
                                    row + 1, column + 1));
    }
    // Cleaned before it is measured, so dropped control characters do not count towards the limit.
    auto cell = cell_text(text);
    auto fit = CellFit::WHOLE;
    // Only a text of more bytes than a cell holds characters can be too long.
    if (cell.size() > MAX_CELL_CHARACTERS) {
        // Bytes alone do not decide: 32,767 characters of three bytes each are 98,301 bytes, yet
        // they fit and give npos here.
        if (const auto end = end_of_characters(cell, MAX_CELL_CHARACTERS);
            end != std::string::npos) {
            cell.resize(end);
            fit = CellFit::CUT;
        }
    }
    cells_.push_back({row, column, std::move(cell)});
    return fit;
}

void XlsxSheetWriter::save() {
    // Row by row, and of two texts for one cell the later. Cells usually come in order.
    const auto before = [](const Cell& a, const Cell& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    };
    // The sort must be stable: texts for one cell keep the order they were written in, so the last
    // of them is the latest.
    if (!std::is_sorted(cells_.begin(), cells_.end(), before)) {
        std::stable_sort(cells_.begin(), cells_.end(), before);
    }
    // In the target's own folder, so that the rename stays within one file system; the process id
    // keeps two processes from sharing a temporary file.
    const auto temporary =
        path_.parent_path() / fmt::format(".{}.{}.part", path_.filename().string(), ::getpid());
    lxw_workbook_options options{};
    // In this mode libxlsxwriter writes a row out once a later one begins and cannot go back to
    // it, which is why the cells are sorted first.
    options.constant_memory = LXW_TRUE;
    lxw_error error = LXW_NO_ERROR;
    {
        std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(
            workbook_new_opt(temporary.string().c_str(), &options));
        lxw_worksheet* sheet =
            workbook ? workbook_add_worksheet(workbook.get(), std::string(SHEET_NAME).c_str())
                     : nullptr;
        if (!sheet) {
            throw XlsxError(fmt::format("{}: cannot start a new workbook", path_.string()));
        }
        for (std::size_t i = 0; i < cells_.size() && error == LXW_NO_ERROR; ++i) {
            const auto& cell = cells_[i];
            // Equal cells are neighbours after sorting, so each one followed by another for the
            // same place is skipped and only the last is written.
            const bool replaced = i + 1 < cells_.size() && cells_[i + 1].row == cell.row &&
                                  cells_[i + 1].column == cell.column;
            if (!replaced) {
                error = worksheet_write_string(sheet, cell.row, static_cast<lxw_col_t>(cell.column),
                                               cell.text.c_str(), nullptr);
            }
        }
        if (error == LXW_NO_ERROR) {
            // workbook_close frees the workbook even when it fails, so ownership is released
            // first; otherwise the deleter would close it a second time.
            error = workbook_close(workbook.release());
        }
    }
    std::error_code failure;
    if (error == LXW_NO_ERROR) {
        std::filesystem::rename(temporary, path_, failure);
        if (!failure) {
            return;
        }
    }
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw XlsxError(fmt::format("{}: the workbook could not be written: {}", path_.string(),
                                error != LXW_NO_ERROR ? lxw_strerror(error) : failure.message()));
}

} // namespace lirane
