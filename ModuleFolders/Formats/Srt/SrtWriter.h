#pragma once

#include "ModuleFolders/Cache/CacheTypes.h"
#include "ModuleFolders/Cache/ChunkedOutput.h"
#include "ModuleFolders/FileOutputer/BaseBilingualWriter.h"
#include "ModuleFolders/FileOutputer/BaseTranslatedWriter.h"

namespace lirane {

// SubRip: the translated copy is the source file with each cue's text replaced (multi-line
// translations keep their lines, empty lines dropped so that no cue is cut in two). The
// bilingual copy gives each cue twice with the same timing, the source first, renumbered
// from 1.
class SrtWriter : public BaseTranslatedWriter, public BaseBilingualWriter {
public:
    static constexpr const char* PROJECT_TYPE = "Srt";

    explicit SrtWriter(const WriterInitParams& params);

    std::string get_project_type() const override { return PROJECT_TYPE; }
    void on_write_translated(const std::filesystem::path& output_path, const CacheFile& file,
                             const PreWriteMetadata& metadata,
                             const std::filesystem::path& source_path) override;
    void on_write_bilingual(const std::filesystem::path& output_path, const CacheFile& file,
                            const PreWriteMetadata& metadata,
                            const std::filesystem::path& source_path) override;

    // The translated file's text, whole or appended to `out` piece by piece.
    static std::string translated_text(const CacheFile& file);
    static void translated_text(const CacheFile& file, ChunkedOutput& out);
    // The bilingual file's text, whole or appended to `out` piece by piece.
    static std::string bilingual_text(const CacheFile& file);
    static void bilingual_text(const CacheFile& file, ChunkedOutput& out);
};

} // namespace lirane
