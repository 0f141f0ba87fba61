#pragma once

#include "Base/JsonDocument.h"
#include "ModuleFolders/Cache/CacheTypes.h"
#include "ModuleFolders/FileReader/BaseSourceReader.h"

namespace lirane {

// Paratranz string lists: a JSON list of objects with "key", "original", "translation",
// "context" and "stage". Each entry is an item; an entry whose stage is not 0 has been
// translated already and keeps its translation.
class ParatranzReader : public BaseSourceReader {
public:
    static constexpr const char* PROJECT_TYPE = "Paratranz";
    static constexpr const char* EXTENSION = "json";

    explicit ParatranzReader(const ReaderInitParams& params);

    std::string get_project_type() const override { return PROJECT_TYPE; }
    std::string support_file() const override { return EXTENSION; }
    bool can_read_by_content(const std::filesystem::path& path) override;
    CacheFilePtr on_read_source(const std::filesystem::path& path,
                                const PreReadMetadata& metadata) override;

    // A list whose every element is an object with an "original" member (an empty list too).
    static bool is_string_list(const JsonDocument& document);
};

} // namespace lirane
