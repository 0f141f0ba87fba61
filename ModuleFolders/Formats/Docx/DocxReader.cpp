/*
 * Turns a Word archive into a cache file: the accessor loads and merges the main part, then each
 * text element it visits becomes one item. The writer later depends on this order and on the
 * stored source texts.
 */
#include "ModuleFolders/Formats/Docx/DocxReader.h"

#include "ModuleFolders/Formats/Docx/DocxAccessor.h"

namespace lirane {

DocxReader::DocxReader(const ReaderInitParams& params) : BaseSourceReader(params.input_config) {}

CacheFilePtr DocxReader::on_read_source(const std::filesystem::path& path,
                                        const PreReadMetadata& /*metadata*/) {
    const ZipReader archive(path);
    const auto content = DocxAccessor::read_content(archive);
    auto file = std::make_shared<CacheFile>();
    DocxAccessor::for_each_text(content, [&](pugi::xml_node text) {
        file->add_item(std::make_shared<CacheItem>(0, text.text().get()));
    });
    return file;
}

} // namespace lirane
