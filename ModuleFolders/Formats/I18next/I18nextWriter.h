#pragma once

#include "ModuleFolders/Cache/CacheTypes.h"
#include "ModuleFolders/FileOutputer/BaseTranslatedWriter.h"

namespace lirane {

// Writes every item's final text back at its path, so untranslated and excluded texts come
// back as they were. When the source file still holds the same texts at the same paths, its
// layout, member order and escapes are kept and only changed texts are written anew; what is
// not a text (numbers, lists, empty objects) is left out either way.
class I18nextWriter : public BaseTranslatedWriter {
public:
    static constexpr const char* PROJECT_TYPE = "I18next";

    explicit I18nextWriter(const WriterInitParams& params);

    std::string get_project_type() const override { return PROJECT_TYPE; }
    void on_write_translated(const std::filesystem::path& output_path, const CacheFile& file,
                             const PreWriteMetadata& metadata,
                             const std::filesystem::path& source_path) override;
};

} // namespace lirane
