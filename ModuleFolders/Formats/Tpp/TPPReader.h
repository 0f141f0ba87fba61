#pragma once

#include "ModuleFolders/Cache/CacheTypes.h"
#include "ModuleFolders/FileReader/BaseSourceReader.h"

namespace lirane {

// The row of the sheet an item came from, so that the written sheet lines up with the source.
inline constexpr const char* TPP_ROW_INDEX = "row_index";

// Translator++ spreadsheets: the active sheet of an xlsx workbook whose row 1 is a header and
// whose later rows hold a source text in column A and, when it is done, its translation in B.
// Rows without a source are not texts; other columns and sheets are the tool's own.
class TPPReader : public BaseSourceReader {
public:
    static constexpr const char* PROJECT_TYPE = "Tpp";
    static constexpr const char* EXTENSION = "xlsx";

    explicit TPPReader(const ReaderInitParams& params);

    std::string get_project_type() const override { return PROJECT_TYPE; }
    std::string support_file() const override { return EXTENSION; }
    CacheFilePtr on_read_source(const std::filesystem::path& path,
                                const PreReadMetadata& metadata) override;
};

} // namespace lirane
