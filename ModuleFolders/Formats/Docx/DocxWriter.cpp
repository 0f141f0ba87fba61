/*
 * Writes the translated copy by loading the source document through the same accessor call as the
 * reader, so the same merged text elements come up in the same order. Each is paired with an item,
 * edited in the tree, and the tree is then saved into the copy.
 */
#include "ModuleFolders/Formats/Docx/DocxWriter.h"

#include "Base/StringUtil.h"
#include "ModuleFolders/Formats/Docx/DocxAccessor.h"

namespace lirane {

DocxWriter::DocxWriter(const WriterInitParams& params)
    : BaseTranslationWriter(params.output_config) {}

void DocxWriter::on_write_translated(const std::filesystem::path& output_path,
                                     const CacheFile& file, const PreWriteMetadata& /*metadata*/,
                                     const std::filesystem::path& source_path) {
    const ZipReader source(source_path);
    auto content = DocxAccessor::read_content(source);
    const auto items = file.items();
    // Index after the last matched item; it moves only on a match. With items A, B, C and elements
    // A, X, C, the X keeps its text and C still finds the third item, passing over B.
    std::size_t next = 0;
    DocxAccessor::for_each_text(content, [&](pugi::xml_node text) {
        const std::string source_text = text.text().get();
        for (std::size_t i = next; i < items.size(); ++i) {
            if (items[i]->source_text() == source_text) {
                const std::string translation = items[i]->final_text();
                text.text().set(translation.c_str());
                // Word drops blanks at either end of a text unless told to keep them.
                if (trim(translation).size() != translation.size() &&
                    !text.attribute("xml:space")) {
                    text.append_attribute("xml:space") = "preserve";
                }
                next = i + 1;
                return;
            }
        }
    });
    DocxAccessor::write_content(content, output_path, source);
}

} // namespace lirane
