#pragma once

#include "ModuleFolders/Cache/CacheTypes.h"
#include "ModuleFolders/FileReader/BaseSourceReader.h"

#include <string_view>

namespace lirane {

// WebVTT: each cue's text is one item whose "subtitle_time" extra is its timing line (times
// and cue settings). The header, NOTE, STYLE and REGION blocks, cue identifiers and every
// blank line come back exactly as they were. A block that is not one of those and has no
// valid timing line is kept as it is, with a warning naming the file and line.
class VttReader : public BaseSourceReader {
public:
    static constexpr const char* PROJECT_TYPE = ProjectType::VTT;
    static constexpr const char* EXTENSION = "vtt";

    explicit VttReader(const ReaderInitParams& params);

    std::string get_project_type() const override { return PROJECT_TYPE; }
    std::string support_file() const override { return EXTENSION; }
    CacheFilePtr on_read_source(const std::filesystem::path& path,
                                const PreReadMetadata& metadata) override;

    // The items of a decoded text; `path` names the file in warnings.
    static CacheFilePtr items_of(std::string_view text, const std::filesystem::path& path);
    // Whether a line is a WebVTT timing line ("00:01.000 --> 00:00:04.000", hours optional,
    // one to three fraction digits, cue settings after it).
    static bool is_timing_line(std::string_view line);
};

} // namespace lirane
