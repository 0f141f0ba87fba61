#pragma once

#include "ModuleFolders/Cache/CacheTypes.h"
#include "ModuleFolders/FileOutputer/BaseTranslatedWriter.h"

namespace lirane {

// Word documents: the source's main part is merged again as when it was read, and its text
// elements take the items' texts, matched in order and by source text: a text element whose
// text no later item has (changed since reading) keeps its source text. The other parts are
// copied as they are stored.
class DocxWriter : public BaseTranslatedWriter {
public:
    static constexpr const char* PROJECT_TYPE = "Docx";

    explicit DocxWriter(const WriterInitParams& params);

    std::string get_project_type() const override { return PROJECT_TYPE; }
    void on_write_translated(const std::filesystem::path& output_path, const CacheFile& file,
                             const PreWriteMetadata& metadata,
                             const std::filesystem::path& source_path) override;
};

} // namespace lirane
