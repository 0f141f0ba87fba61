#include "ModuleFolders/Formats/Epub/EpubReader.h"

#include "ModuleFolders/Formats/Epub/EpubAccessor.h"
#include "ModuleFolders/Formats/Epub/EpubBlockPlace.h"
#include "ModuleFolders/Formats/Epub/EpubBlocks.h"
#include "ModuleFolders/Formats/Epub/OrderedWorkers.h"
#include "ModuleFolders/Zip/ZipDeflate.h"

namespace lirane {

namespace {

constexpr std::string_view TAG_TYPE = "tag_type";
constexpr std::string_view ITEM_ID = "item_id";

// The items of one content document, one per block. The block's markup is not kept, only its
// place in the document: the writer takes it from the source document, and a book's items
// would otherwise hold the book a second time.
std::vector<CacheItemPtr> items_of(std::string_view document, std::string_view item_id) {
    const std::uint32_t crc32 = data_crc32(document);
    std::vector<CacheItemPtr> items;
    for (auto& block : epub_blocks(document)) {
        std::string place;
        if (block.start != std::string::npos) {
            place = EpubBlockPlace{crc32, block.start, block.original_html.size()}.text();
        }
        ExtraMap::Builder extra;
        extra.reserve(TAG_TYPE.size() + block.tag_type.size() + ITEM_ID.size() + item_id.size() +
                          EpubBlockPlace::EXTRA.size() + place.size(),
                      3);
        extra.text(TAG_TYPE, block.tag_type);
        extra.text(ITEM_ID, item_id);
        if (!place.empty()) {
            extra.text(EpubBlockPlace::EXTRA, place);
        }
        auto item = std::make_shared<CacheItem>(0, std::move(block.text));
        item->set_extra_map(extra.take());
        items.push_back(std::move(item));
    }
    return items;
}

void add_items(std::vector<CacheItemPtr>&& items, CacheFile& file) {
    for (auto& item : items) {
        file.add_item(std::move(item));
    }
}

} // namespace

EpubReader::EpubReader(const ReaderInitParams& params) : BaseSourceReader(params.input_config) {}

void EpubReader::add_items_of(std::string_view document, const std::string& item_id,
                              CacheFile& file) {
    add_items(items_of(document, item_id), file);
}

CacheFilePtr EpubReader::on_read_source(const std::filesystem::path& path,
                                        const PreReadMetadata& /*metadata*/) {
    auto file = std::make_shared<CacheFile>();
    const ZipReader book(path);
    // The documents are inflated and their items made on every core while the next ones are
    // read from the archive; the items still come in document order.
    OrderedWorkers<EpubContentDocument, std::vector<CacheItemPtr>> workers(
        [](EpubContentDocument& document) {
            return items_of(document.take_text(), document.item_id);
        },
        [&](std::vector<CacheItemPtr>&& items) { add_items(std::move(items), *file); });
    EpubAccessor::read_content(
        book, [&](EpubContentDocument&& document) { workers.submit(std::move(document)); });
    workers.finish();
    return file;
}

} // namespace lirane
