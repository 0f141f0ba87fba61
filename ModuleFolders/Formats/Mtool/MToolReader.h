#pragma once

#include "Base/JsonDocument.h"
#include "ModuleFolders/Cache/CacheTypes.h"
#include "ModuleFolders/FileReader/BaseSourceReader.h"

namespace lirane {

// MTool text tables: one JSON object whose member names are the texts and whose values are
// their current translations. Each member is an item, in file order.
class MToolReader : public BaseSourceReader {
public:
    static constexpr const char* PROJECT_TYPE = "Mtool";
    static constexpr const char* EXTENSION = "json";

    explicit MToolReader(const ReaderInitParams& params);

    std::string get_project_type() const override { return PROJECT_TYPE; }
    std::string support_file() const override { return EXTENSION; }
    bool can_read_by_content(const std::filesystem::path& path) override;
    CacheFilePtr on_read_source(const std::filesystem::path& path,
                                const PreReadMetadata& metadata) override;

    // An object whose every member value is a string (an empty object too).
    static bool is_text_table(const JsonDocument& document);
};

} // namespace lirane
