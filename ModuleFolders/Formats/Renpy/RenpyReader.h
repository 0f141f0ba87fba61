#pragma once

#include "ModuleFolders/Cache/CacheTypes.h"
#include "ModuleFolders/FileReader/BaseSourceReader.h"

namespace lirane {

// Ren'Py translation scripts: each dialogue stands once as a comment holding the source and
// once as the statement that receives the translation, and interface strings stand as
// `old`/`new` pairs. Every pair is an item that remembers the line to rewrite
// ("new_line_num"), its kind ("format_type") and the statement's speaker ("tag").
class RenpyReader : public BaseSourceReader {
public:
    static constexpr const char* PROJECT_TYPE = "Renpy";
    static constexpr const char* EXTENSION = "rpy";

    explicit RenpyReader(const ReaderInitParams& params);

    std::string get_project_type() const override { return PROJECT_TYPE; }
    std::string support_file() const override { return EXTENSION; }
    CacheFilePtr on_read_source(const std::filesystem::path& path,
                                const PreReadMetadata& metadata) override;
};

} // namespace lirane
