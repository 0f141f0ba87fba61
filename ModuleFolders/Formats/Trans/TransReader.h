#pragma once

#include "ModuleFolders/Cache/CacheTypes.h"
#include "ModuleFolders/FileReader/BaseSourceReader.h"

namespace lirane {

// Translator++ project files (.trans): JSON whose project.files holds one category per game
// file, each with its rows ([source, translation, ...]) and, beside them, the tool's colour
// tags, the contexts where each row is used and per-row parameters carrying the speaker.
// Rows the game looks up by their text (map names and the like) are marked excluded and get
// the tag "indigo"; a speaker travels to the model in brackets before the text.
class TransReader : public BaseSourceReader {
public:
    static constexpr const char* PROJECT_TYPE = "Trans";
    static constexpr const char* EXTENSION = "trans";

    explicit TransReader(const ReaderInitParams& params);

    std::string get_project_type() const override { return PROJECT_TYPE; }
    std::string support_file() const override { return EXTENSION; }
    CacheFilePtr on_read_source(const std::filesystem::path& path,
                                const PreReadMetadata& metadata) override;
};

} // namespace lirane
