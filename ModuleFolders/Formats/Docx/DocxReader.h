#pragma once

#include "ModuleFolders/Cache/CacheTypes.h"
#include "ModuleFolders/FileReader/BaseSourceReader.h"

namespace lirane {

// Word documents: after neighbouring runs of identical formatting are merged, every non-blank
// text element of the main document part is an item, in document order. Headers, footers,
// notes and comments live in other parts and are not read.
class DocxReader : public BaseSourceReader {
public:
    static constexpr const char* PROJECT_TYPE = "Docx";
    static constexpr const char* EXTENSION = "docx";

    explicit DocxReader(const ReaderInitParams& params);

    std::string get_project_type() const override { return PROJECT_TYPE; }
    std::string support_file() const override { return EXTENSION; }
    CacheFilePtr on_read_source(const std::filesystem::path& path,
                                const PreReadMetadata& metadata) override;
};

} // namespace lirane
