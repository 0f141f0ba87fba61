#pragma once

#include "ModuleFolders/Cache/CacheTypes.h"
#include "ModuleFolders/FileReader/BaseSourceReader.h"

#include <string_view>

namespace lirane {

// EPUB books: every text block of every XHTML content document is an item, with the name of
// its element ("tag_type"), the manifest id of its document ("item_id") and the place of its
// markup in that document ("markup_at"), so the writer can find the block again in the source
// book, by its place while the document is unchanged and by its element and text otherwise. (Cache
// files of earlier versions also hold each block's markup as "original_html"; the writer still uses
// it where it is there.)
class EpubReader : public BaseSourceReader {
public:
    static constexpr const char* PROJECT_TYPE = "Epub";
    static constexpr const char* EXTENSION = "epub";

    explicit EpubReader(const ReaderInitParams& params);

    std::string get_project_type() const override { return PROJECT_TYPE; }
    std::string support_file() const override { return EXTENSION; }
    CacheFilePtr on_read_source(const std::filesystem::path& path,
                                const PreReadMetadata& metadata) override;

    // The items of one content document.
    static void add_items_of(std::string_view document, const std::string& item_id,
                             CacheFile& file);
};

} // namespace lirane
