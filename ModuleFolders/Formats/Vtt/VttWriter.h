#pragma once

#include "ModuleFolders/Cache/CacheTypes.h"
#include "ModuleFolders/FileOutputer/BaseTranslatedWriter.h"

namespace lirane {

// WebVTT: the translated copy is the source file with each cue's text replaced; multi-line
// translations keep their lines, empty lines dropped so that no cue is cut in two.
class VttWriter : public BaseTranslatedWriter {
public:
    static constexpr const char* PROJECT_TYPE = "Vtt";

    explicit VttWriter(const WriterInitParams& params);

    std::string get_project_type() const override { return PROJECT_TYPE; }
    void on_write_translated(const std::filesystem::path& output_path, const CacheFile& file,
                             const PreWriteMetadata& metadata,
                             const std::filesystem::path& source_path) override;

    static std::string translated_text(const CacheFile& file);
};

} // namespace lirane
