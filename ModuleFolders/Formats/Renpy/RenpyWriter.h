#pragma once

#include "ModuleFolders/Cache/CacheTypes.h"
#include "ModuleFolders/FileOutputer/BaseTranslatedWriter.h"

namespace lirane {

// Writes the source script again with only the quoted text of each item's line replaced by
// its final text, so indentation, labels, comments and line endings stay byte for byte.
class RenpyWriter : public BaseTranslatedWriter {
public:
    static constexpr const char* PROJECT_TYPE = "Renpy";

    explicit RenpyWriter(const WriterInitParams& params);

    std::string get_project_type() const override { return PROJECT_TYPE; }
    void on_write_translated(const std::filesystem::path& output_path, const CacheFile& file,
                             const PreWriteMetadata& metadata,
                             const std::filesystem::path& source_path) override;
};

} // namespace lirane
