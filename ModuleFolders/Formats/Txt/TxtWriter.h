#pragma once

#include "ModuleFolders/Cache/CacheTypes.h"
#include "ModuleFolders/FileOutputer/BaseBilingualWriter.h"
#include "ModuleFolders/FileOutputer/BaseTranslatedWriter.h"

namespace lirane {

// Plain text: each item's text followed by the blank lines its source line had
// ("line_break"), so the translation keeps the layout of the source. The bilingual copy
// puts source and translation on consecutive lines.
class TxtWriter : public BaseTranslatedWriter, public BaseBilingualWriter {
public:
    static constexpr const char* PROJECT_TYPE = "Txt";

    explicit TxtWriter(const WriterInitParams& params);

    std::string get_project_type() const override { return PROJECT_TYPE; }
    void on_write_translated(const std::filesystem::path& output_path, const CacheFile& file,
                             const PreWriteMetadata& metadata,
                             const std::filesystem::path& source_path) override;
    void on_write_bilingual(const std::filesystem::path& output_path, const CacheFile& file,
                            const PreWriteMetadata& metadata,
                            const std::filesystem::path& source_path) override;
};

} // namespace lirane
