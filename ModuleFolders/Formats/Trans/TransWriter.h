#pragma once

#include "ModuleFolders/Cache/CacheTypes.h"
#include "ModuleFolders/FileOutputer/BaseTranslatedWriter.h"

namespace lirane {

// Writes a Translator++ project back with each item's text as the translation of its row
// (the speaker prefix taken off) and its tags (so excluded rows carry "indigo"). Everything
// else is the source project's own bytes: member order, layout and the members this program
// does not know about. Needs the source project; items whose row is no longer there are
// skipped with a warning.
class TransWriter : public BaseTranslatedWriter {
public:
    static constexpr const char* PROJECT_TYPE = "Trans";

    explicit TransWriter(const WriterInitParams& params);

    std::string get_project_type() const override { return PROJECT_TYPE; }
    void on_write_translated(const std::filesystem::path& output_path, const CacheFile& file,
                             const PreWriteMetadata& metadata,
                             const std::filesystem::path& source_path) override;
};

} // namespace lirane
