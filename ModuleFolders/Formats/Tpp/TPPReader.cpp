/*
 * Reads source texts and any existing translations from the active sheet of a workbook, one item
 * per row, and tags each item with its row number for the writer.
 */
#include "ModuleFolders/Formats/Tpp/TPPReader.h"

#include "ModuleFolders/Xlsx/XlsxWorkbook.h"

namespace lirane {

TPPReader::TPPReader(const ReaderInitParams& params) : BaseSourceReader(params.input_config) {}

CacheFilePtr TPPReader::on_read_source(const std::filesystem::path& path,
                                       const PreReadMetadata& /*metadata*/) {
    const XlsxWorkbook workbook(path);
    auto file = std::make_shared<CacheFile>();
    for (const auto& row : workbook.active_sheet().rows) {
        const auto& source = row.cell(0);
        if (row.number < 2 || source.is_blank()) {
            continue;
        }
        auto item = std::make_shared<CacheItem>(0, source.text);
        if (const auto& translation = row.cell(1); !translation.is_blank()) {
            // A filled second cell marks the item as translated; otherwise its status is left
            // alone.
            item->set_translated_text(translation.text);
            item->set_translation_status(TranslationStatus::TRANSLATED);
        }
        // Skipped rows leave gaps, so an item's position in the file cannot stand in for this
        // number.
        item->set_extra(TPP_ROW_INDEX, row.number);
        file->add_item(std::move(item));
    }
    return file;
}

} // namespace lirane
