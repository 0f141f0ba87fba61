#include "ModuleFolders/Formats/Epub/EpubReader.h"

#include "ModuleFolders/Formats/Epub/EpubAccessor.h"
#include "ModuleFolders/Formats/Epub/EpubBlocks.h"

namespace lirane {

EpubReader::EpubReader(const ReaderInitParams& params) : BaseSourceReader(params.input_config) {}

void EpubReader::add_items_of(std::string_view document, const std::string& item_id,
                              CacheFile& file) {
    // The block's markup is not kept: the writer finds it again in the source document by
    // its element and text, and a book's items would otherwise hold the book a second time.
    for (auto& block : epub_blocks(document)) {
        auto item = std::make_shared<CacheItem>(0, std::move(block.text));
        item->set_extra_text("tag_type", block.tag_type);
        item->set_extra_text("item_id", item_id);
        file.add_item(std::move(item));
    }
}

CacheFilePtr EpubReader::on_read_source(const std::filesystem::path& path,
                                        const PreReadMetadata& /*metadata*/) {
    auto file = std::make_shared<CacheFile>();
    const ZipReader book(path);
    EpubAccessor::read_content(book, [&](EpubContentDocument&& document) {
        add_items_of(document.text, document.item_id, *file);
    });
    return file;
}

} // namespace lirane
