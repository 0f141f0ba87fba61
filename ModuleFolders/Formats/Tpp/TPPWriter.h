#pragma once

#include "ModuleFolders/Cache/CacheTypes.h"
#include "ModuleFolders/FileOutputer/BaseTranslatedWriter.h"

namespace lirane {

// Writes a Translator++ spreadsheet: the tool's header row, then each item in the row it was
// read from, its source in column A and, when it is translated or polished, its text in B.
// Rows keep their places, so the sheet lines up row by row with the source.
class TPPWriter : public BaseTranslatedWriter {
public:
    static constexpr const char* PROJECT_TYPE = "Tpp";

    explicit TPPWriter(const WriterInitParams& params);

    std::string get_project_type() const override { return PROJECT_TYPE; }
    void on_write_translated(const std::filesystem::path& output_path, const CacheFile& file,
                             const PreWriteMetadata& metadata,
                             const std::filesystem::path& source_path) override;

    // A text as the sheet holds it: a leading "=" gets a blank before it, so that a
    // spreadsheet program does not take the text for a formula.
    static std::string sheet_text(const std::string& text);
};

} // namespace lirane
