#pragma once

#include "ModuleFolders/Cache/CacheTypes.h"
#include "ModuleFolders/FileOutputer/BaseTranslatedWriter.h"

namespace lirane {

// LRC lyrics: the translated copy is the source file with each timed line's text replaced;
// a translation on several lines is joined into one, since a lyric line has one line.
class LrcWriter : public BaseTranslatedWriter {
public:
    static constexpr const char* PROJECT_TYPE = "Lrc";

    explicit LrcWriter(const WriterInitParams& params);

    std::string get_project_type() const override { return PROJECT_TYPE; }
    void on_write_translated(const std::filesystem::path& output_path, const CacheFile& file,
                             const PreWriteMetadata& metadata,
                             const std::filesystem::path& source_path) override;

    static std::string translated_text(const CacheFile& file);
};

} // namespace lirane
