#pragma once

#include "ModuleFolders/Cache/CacheTypes.h"
#include "ModuleFolders/FileOutputer/BaseTranslatedWriter.h"

namespace lirane {

// Writes a Paratranz string list of the translated items only, each entry with "key",
// "original", "translation" and "context" in that order (Paratranz sets the stage on import).
class ParatranzWriter : public BaseTranslatedWriter {
public:
    static constexpr const char* PROJECT_TYPE = "Paratranz";

    explicit ParatranzWriter(const WriterInitParams& params);

    std::string get_project_type() const override { return PROJECT_TYPE; }
    void on_write_translated(const std::filesystem::path& output_path, const CacheFile& file,
                             const PreWriteMetadata& metadata,
                             const std::filesystem::path& source_path) override;
};

} // namespace lirane
