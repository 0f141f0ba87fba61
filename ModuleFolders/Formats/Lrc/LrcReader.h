#pragma once

#include "ModuleFolders/Cache/CacheTypes.h"
#include "ModuleFolders/FileReader/BaseSourceReader.h"

#include <string_view>

namespace lirane {

// LRC lyrics: each line that starts with time tags and has text is one item; its
// "subtitle_time" extra is the first tag's time ("00:12.00"), and all the line's leading tags
// stay in front of the translation. Header tags ([ti:], [ar:], [offset:] ...) and untimed
// lines come back as they were; the file's "subtitle_title" extra holds the [ti:] title. A
// line whose leading time tag is broken is kept as it is, with a warning naming the line.
class LrcReader : public BaseSourceReader {
public:
    static constexpr const char* PROJECT_TYPE = "Lrc";
    static constexpr const char* EXTENSION = "lrc";

    explicit LrcReader(const ReaderInitParams& params);

    std::string get_project_type() const override { return PROJECT_TYPE; }
    std::string support_file() const override { return EXTENSION; }
    CacheFilePtr on_read_source(const std::filesystem::path& path,
                                const PreReadMetadata& metadata) override;

    // The items of a decoded text; `path` names the file in warnings.
    static CacheFilePtr items_of(std::string_view text, const std::filesystem::path& path);
};

} // namespace lirane
