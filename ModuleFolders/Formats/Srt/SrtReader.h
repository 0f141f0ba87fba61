#pragma once

#include "ModuleFolders/Cache/CacheTypes.h"
#include "ModuleFolders/FileReader/BaseSourceReader.h"

#include <string_view>

namespace lirane {

// SubRip subtitles: each cue (number line, time line, text lines) is one item whose
// "subtitle_number" and "subtitle_time" extras hold its first two lines. Everything that is
// not cue text is kept exactly, so the file comes back byte for byte with only its text
// replaced. A broken cue (a number without a valid time line, text outside any cue) is kept
// as it is, with a warning naming the file and line; a cue that runs into the next one
// without an empty line is split there, also with a warning.
class SrtReader : public BaseSourceReader {
public:
    static constexpr const char* PROJECT_TYPE = "Srt";
    static constexpr const char* EXTENSION = "srt";

    explicit SrtReader(const ReaderInitParams& params);

    std::string get_project_type() const override { return PROJECT_TYPE; }
    std::string support_file() const override { return EXTENSION; }
    CacheFilePtr on_read_source(const std::filesystem::path& path,
                                const PreReadMetadata& metadata) override;

    // The items of a decoded text; `path` names the file in warnings.
    static CacheFilePtr items_of(std::string_view text, const std::filesystem::path& path);
    // Whether a line is a SubRip time line ("00:00:01,000 --> 00:00:02,500", anything after).
    static bool is_time_line(std::string_view line);
};

} // namespace lirane
