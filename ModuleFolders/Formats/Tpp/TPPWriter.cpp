/*
 * Builds a new workbook from the cached items, placing each by the row number the reader stored in
 * it. The header goes in first, then the source and any translation of each item, and save() comes
 * last. Items without a usable row, and texts too long for a cell, lead to a warning while the
 * other items are still written.
 */
#include "ModuleFolders/Formats/Tpp/TPPWriter.h"

#include "Base/Base.h"
#include "ModuleFolders/FileOutputer/JsonOutput.h"
#include "ModuleFolders/Formats/Tpp/TPPReader.h"
#include "ModuleFolders/Xlsx/XlsxSheetWriter.h"

#include <fmt/format.h>

namespace lirane {

namespace {

// Only the first two columns receive item texts; the other three get their heading alone.
const char* const HEADER[] = {"Original Text", "Initial", "Machine translation",
                              "Better translation", "Best translation"};

// The largest row number a sheet has.
constexpr std::int64_t MAX_ROW = 1'048'576;

// The cache is not touched: a later export with a shorter translation, or to another format,
// still has the whole text.
void warn_cell_cut(const std::filesystem::path& output_path, std::uint32_t row) {
    Base::warning(fmt::format(
        fmt::runtime(Base::tra("{file}，工作表 {sheet}，第 {row} 行：文本超过单元格能容纳的 "
                               "{limit} 个字符，已在此处截断；完整文本仍保存在项目缓存中。")),
        fmt::arg("file", output_path.string()), fmt::arg("sheet", XlsxSheetWriter::SHEET_NAME),
        fmt::arg("row", row), fmt::arg("limit", XlsxSheetWriter::MAX_CELL_CHARACTERS)));
}

} // namespace

TPPWriter::TPPWriter(const WriterInitParams& params)
    : BaseTranslationWriter(params.output_config) {}

std::string TPPWriter::sheet_text(const std::string& text) {
    // "=1+2" becomes " =1+2"; a text with "=" further in stays as it is.
    return text.starts_with('=') ? " " + text : text;
}

void TPPWriter::on_write_translated(const std::filesystem::path& output_path, const CacheFile& file,
                                    const PreWriteMetadata& /*metadata*/,
                                    const std::filesystem::path& /*source_path*/) {
    XlsxSheetWriter sheet(output_path);
    for (std::uint32_t column = 0; column < std::size(HEADER); ++column) {
        sheet.write_text(0, column, HEADER[column]);
    }
    for (const auto& item : file.items()) {
        // The range is checked on the 64-bit value, before the cast below could cut a negative or
        // huge number down to a row that looks valid.
        const Json row = item->get_extra(TPP_ROW_INDEX);
        // Row 1 is the header; a row the item does not name has no place to go.
        if (!row.is_number_integer() || row.get<std::int64_t>() < 2 ||
            row.get<std::int64_t>() > MAX_ROW) {
            Base::warning(fmt::format("{}: text {} has no row of the sheet ({}); it is left out",
                                      output_path.string(), item->text_index(), row.dump()));
            continue;
        }
        // Stored rows count from 1 and the sheet writer's from 0: row 2 goes to index 1, just
        // below the header. The warning adds the 1 back.
        const auto at = static_cast<std::uint32_t>(row.get<std::int64_t>() - 1);
        bool cut = sheet.write_text(at, 0, sheet_text(item->source_text())) ==
                   XlsxSheetWriter::CellFit::CUT;
        if (has_translation(*item)) {
            // The write stands before "|| cut" on purpose: the other way round, a source that was
            // cut would short-circuit the expression and its translation would not be written. A
            // row gets one warning even when both cells are cut.
            cut = sheet.write_text(at, 1, sheet_text(item->final_text())) ==
                      XlsxSheetWriter::CellFit::CUT ||
                  cut;
        }
        if (cut) {
            warn_cell_cut(output_path, at + 1);
        }
    }
    sheet.save();
}

} // namespace lirane
