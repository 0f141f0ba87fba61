#pragma once

#include "ModuleFolders/Cache/CacheTypes.h"
#include "ModuleFolders/FileOutputer/BaseBilingualWriter.h"
#include "ModuleFolders/FileOutputer/BaseTranslatedWriter.h"

#include <functional>
#include <string>

namespace lirane {

// EPUB books: a copy of the source book in which each translated (or polished) block's markup
// is replaced by the block rebuilt around its translation; everything else is copied as it is
// stored. The bilingual copy shows each translated block beside its greyed source, except in
// the navigation document, where a second heading or link per entry would break the table of
// contents that reading systems build from it: there the translation stands alone.
class EpubWriter : public BaseTranslatedWriter, public BaseBilingualWriter {
public:
    static constexpr const char* PROJECT_TYPE = "Epub";

    explicit EpubWriter(const WriterInitParams& params);

    std::string get_project_type() const override { return PROJECT_TYPE; }
    void on_write_translated(const std::filesystem::path& output_path, const CacheFile& file,
                             const PreWriteMetadata& metadata,
                             const std::filesystem::path& source_path) override;
    void on_write_bilingual(const std::filesystem::path& output_path, const CacheFile& file,
                            const PreWriteMetadata& metadata,
                            const std::filesystem::path& source_path) override;

    // How a translated block is rebuilt: (original markup, translation) -> new markup.
    using Rebuild = std::function<std::string(const std::string&, const std::string&)>;
    // The document with the blocks of its translated items rebuilt, each where its own block
    // stands: at the place the item kept while the document is the one it was read from,
    // otherwise at its block found again among the document's blocks. Items from cache files
    // of earlier versions, which keep the block's markup instead, replace the first occurrence
    // of it that is left.
    static std::string rebuilt_document(std::string document,
                                        const std::vector<CacheItemPtr>& items,
                                        const Rebuild& rebuild);

private:
    // `navigation_rebuild` serves the navigation document, `rebuild` every other one.
    void write_book(const std::filesystem::path& output_path, const CacheFile& file,
                    const std::filesystem::path& source_path, const Rebuild& rebuild,
                    const Rebuild& navigation_rebuild) const;
};

} // namespace lirane
