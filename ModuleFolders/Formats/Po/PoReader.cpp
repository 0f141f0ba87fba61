/*
 * Turns a catalogue into a cache file: live entries become items, obsolete ones and the header
 * become extras of the file. The count callback has to run before any entry arrives, since entries
 * are stored by index. The slots are gathered only after reading ends, in index order, so the
 * order in which threads deliver does not show.
 */
#include "ModuleFolders/Formats/Po/PoReader.h"

#include "ModuleFolders/Formats/Po/PoCatalogue.h"
#include "ModuleFolders/Formats/Po/PoEntryJson.h"

namespace lirane {

PoReader::PoReader(const ReaderInitParams& params) : BaseSourceReader(params.input_config) {}

CacheFilePtr PoReader::on_read_source(const std::filesystem::path& path,
                                      const PreReadMetadata& /*metadata*/) {
    auto file = std::make_shared<CacheFile>();
    // Entries become items as they are read, so the catalogue is never held a second time;
    // each lands in its own slot, as entries arrive from several threads.
    std::vector<CacheItemPtr> items;
    // A slot left null means that index held no obsolete entry.
    std::vector<Json> obsolete_slots;
    const PoCatalogue header = read_po_entries(
        path,
        [&](std::size_t count) {
            items.resize(count);
            obsolete_slots.resize(count);
        },
        [&](std::size_t index, PoEntry&& entry) {
            if (entry.obsolete) {
                obsolete_slots[index] = po_obsolete_entry_json(entry);
            } else if (!entry.msgid.empty()) {
                // The msgid can be moved out first because the extras do not include it.
                auto item = std::make_shared<CacheItem>(0, std::move(entry.msgid));
                item->set_extra_map(po_entry_extra_map(entry));
                items[index] = std::move(item);
            }
        });
    for (auto& item : items) {
        if (item) {
            file->add_item(std::move(item));
        }
    }
    Json obsolete = Json::array();
    for (auto& entry : obsolete_slots) {
        if (!entry.is_null()) {
            obsolete.push_back(std::move(entry));
        }
    }
    Json metadata = Json::object();
    for (const auto& [name, value] : header.metadata) {
        metadata[name] = value;
    }
    file->set_extra("metadata", std::move(metadata));
    file->set_extra("header", header.header_comment);
    if (!obsolete.empty()) {
        file->set_extra("obsolete", std::move(obsolete));
    }
    return file;
}

} // namespace lirane
