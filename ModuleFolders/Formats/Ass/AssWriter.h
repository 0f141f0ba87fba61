#pragma once

#include "ModuleFolders/Cache/CacheTypes.h"
#include "ModuleFolders/Cache/ChunkedOutput.h"
#include "ModuleFolders/FileOutputer/BaseBilingualWriter.h"
#include "ModuleFolders/FileOutputer/BaseTranslatedWriter.h"

namespace lirane {

// Advanced SubStation Alpha: the translated copy is the source script with the text of each
// Dialogue line replaced, its leading override blocks kept in front. The bilingual copy (off
// unless a bilingual folder is configured) follows each source Dialogue line with a second
// one holding the translation, with the same timing, style and leading blocks.
class AssWriter : public BaseTranslatedWriter, public BaseBilingualWriter {
public:
    static constexpr const char* PROJECT_TYPE = "Ass";

    explicit AssWriter(const WriterInitParams& params);

    std::string get_project_type() const override { return PROJECT_TYPE; }
    void on_write_translated(const std::filesystem::path& output_path, const CacheFile& file,
                             const PreWriteMetadata& metadata,
                             const std::filesystem::path& source_path) override;
    void on_write_bilingual(const std::filesystem::path& output_path, const CacheFile& file,
                            const PreWriteMetadata& metadata,
                            const std::filesystem::path& source_path) override;

    // The outputs' texts, whole or appended to `out` piece by piece.
    static std::string translated_text(const CacheFile& file);
    static void translated_text(const CacheFile& file, ChunkedOutput& out);
    static std::string bilingual_text(const CacheFile& file);
    static void bilingual_text(const CacheFile& file, ChunkedOutput& out);
};

} // namespace lirane
