#include "ModuleFolders/Xlsx/XlsxSheetWriter.h"

#include "Base/Utf8.h"
#include "ModuleFolders/Xlsx/XlsxWorkbook.h"

#include <fmt/format.h>
#include <xlsxwriter.h>

#include <unistd.h>

namespace lirane {

namespace {

// The longest text a cell holds, in characters.
constexpr int MAX_CELL_TEXT = 32'767;

bool is_forbidden_control(unsigned char c) {
    return c <= 0x08 || c == 0x0B || c == 0x0C || (c >= 0x0E && c <= 0x1F);
}

std::string cell_name(std::uint32_t row, std::uint32_t column) {
    char name[16];
    lxw_rowcol_to_cell(name, row, static_cast<lxw_col_t>(column));
    return name;
}

} // namespace

std::string XlsxSheetWriter::cell_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto step = utf8_step(text, i);
        if (!step.valid) {
            out += "\xEF\xBF\xBD";
        } else if (step.length > 1 || !is_forbidden_control(static_cast<unsigned char>(text[i]))) {
            out.append(text.substr(i, step.length));
        }
        i += step.length;
    }
    return out;
}

XlsxSheetWriter::XlsxSheetWriter(std::filesystem::path path)
    : path_(std::move(path)),
      temporary_(path_.parent_path() /
                 ("." + path_.filename().string() + "." + std::to_string(::getpid()) + ".part")) {
    workbook_ = workbook_new(temporary_.string().c_str());
    worksheet_ = workbook_ ? workbook_add_worksheet(workbook_, nullptr) : nullptr;
    if (!worksheet_) {
        throw XlsxError(fmt::format("{}: cannot start a new workbook", path_.string()));
    }
}

XlsxSheetWriter::~XlsxSheetWriter() {
    if (workbook_) {
        // Abandoned: the library frees a workbook only by writing it, so the half-made file
        // is removed afterwards.
        workbook_close(workbook_);
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }
}

void XlsxSheetWriter::write_text(std::uint32_t row, std::uint32_t column, std::string_view text) {
    const auto cell = cell_text(text);
    const auto error = worksheet_write_string(worksheet_, row, static_cast<lxw_col_t>(column),
                                              cell.c_str(), nullptr);
    if (error == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED) {
        throw XlsxError(fmt::format("{}: cell {}: the text is longer than the {} characters a "
                                    "cell holds",
                                    path_.string(), cell_name(row, column), MAX_CELL_TEXT));
    }
    if (error != LXW_NO_ERROR) {
        throw XlsxError(fmt::format("{}: cell {}: {}", path_.string(), cell_name(row, column),
                                    lxw_strerror(error)));
    }
}

void XlsxSheetWriter::save() {
    const auto error = workbook_close(workbook_);
    workbook_ = nullptr;
    std::error_code failure;
    if (error == LXW_NO_ERROR) {
        std::filesystem::rename(temporary_, path_, failure);
        if (!failure) {
            return;
        }
    }
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
    throw XlsxError(fmt::format("{}: the workbook could not be written: {}", path_.string(),
                                error != LXW_NO_ERROR ? lxw_strerror(error) : failure.message()));
}

} // namespace lirane
