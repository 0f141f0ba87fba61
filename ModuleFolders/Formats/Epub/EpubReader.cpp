#include "ModuleFolders/Formats/Epub/EpubReader.h"

#include "ModuleFolders/Formats/Epub/EpubAccessor.h"
#include "ModuleFolders/Formats/Epub/EpubBlocks.h"
#include "ModuleFolders/Formats/Epub/OrderedWorkers.h"

namespace lirane {

namespace {

struct DocumentBlocks {
    std::string item_id;
    std::vector<EpubBlock> blocks;
};

// The block's markup is not kept: the writer finds it again in the source document by its
// element and text, and a book's items would otherwise hold the book a second time.
void add_items(std::vector<EpubBlock>& blocks, const std::string& item_id, CacheFile& file) {
    for (auto& block : blocks) {
        auto item = std::make_shared<CacheItem>(0, std::move(block.text));
        item->set_extra_text("tag_type", block.tag_type);
        item->set_extra_text("item_id", item_id);
        file.add_item(std::move(item));
    }
}

} // namespace

EpubReader::EpubReader(const ReaderInitParams& params) : BaseSourceReader(params.input_config) {}

void EpubReader::add_items_of(std::string_view document, const std::string& item_id,
                              CacheFile& file) {
    auto blocks = epub_blocks(document);
    add_items(blocks, item_id, file);
}

CacheFilePtr EpubReader::on_read_source(const std::filesystem::path& path,
                                        const PreReadMetadata& /*metadata*/) {
    auto file = std::make_shared<CacheFile>();
    const ZipReader book(path);
    // The documents are inflated and their blocks found on every core while the next ones are
    // read from the archive; the items still come in document order.
    OrderedWorkers<EpubContentDocument, DocumentBlocks> workers(
        [](EpubContentDocument& document) {
            const std::string text = document.take_text();
            return DocumentBlocks{std::move(document.item_id), epub_blocks(text)};
        },
        [&](DocumentBlocks&& found) { add_items(found.blocks, found.item_id, *file); });
    EpubAccessor::read_content(
        book, [&](EpubContentDocument&& document) { workers.submit(std::move(document)); });
    workers.finish();
    return file;
}

} // namespace lirane
