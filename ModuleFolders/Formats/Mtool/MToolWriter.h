#pragma once

#include "ModuleFolders/Cache/CacheTypes.h"
#include "ModuleFolders/FileOutputer/BaseTranslatedWriter.h"

namespace lirane {

// Writes an MTool text table of the translated items only: each source text mapped to its
// translation. When the source file still holds the same texts, its layout, member order and
// escapes are kept and only the translations change.
class MToolWriter : public BaseTranslatedWriter {
public:
    static constexpr const char* PROJECT_TYPE = "Mtool";

    explicit MToolWriter(const WriterInitParams& params);

    std::string get_project_type() const override { return PROJECT_TYPE; }
    void on_write_translated(const std::filesystem::path& output_path, const CacheFile& file,
                             const PreWriteMetadata& metadata,
                             const std::filesystem::path& source_path) override;
};

} // namespace lirane
