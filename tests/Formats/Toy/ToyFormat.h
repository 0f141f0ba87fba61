#pragma once

#include "ModuleFolders/FileOutputer/BaseBilingualWriter.h"
#include "ModuleFolders/FileOutputer/BaseTranslatedWriter.h"
#include "ModuleFolders/Formats/FileFormat.h"

namespace lirane::test {

// A format as small as a format can be, the example of how one is added: ".toy" files of
// "key=text" lines, where the text is translated and the key kept.
class ToyReader : public BaseSourceReader {
public:
    static constexpr const char* PROJECT_TYPE = "Toy";
    static constexpr const char* EXTENSION = "toy";

    explicit ToyReader(const ReaderInitParams& params) : BaseSourceReader(params.input_config) {}

    std::string get_project_type() const override { return PROJECT_TYPE; }
    std::string support_file() const override { return EXTENSION; }
    CacheFilePtr on_read_source(const std::filesystem::path& path,
                                const PreReadMetadata& metadata) override;
};

// Writes "key=translation" lines; the bilingual copy has "key=source" before each.
class ToyWriter : public BaseTranslatedWriter, public BaseBilingualWriter {
public:
    static constexpr const char* PROJECT_TYPE = "Toy";

    explicit ToyWriter(const WriterInitParams& params)
        : BaseTranslationWriter(params.output_config) {}

    std::string get_project_type() const override { return PROJECT_TYPE; }
    void on_write_translated(const std::filesystem::path& output_path, const CacheFile& file,
                             const PreWriteMetadata& metadata,
                             const std::filesystem::path& source_path) override;
    void on_write_bilingual(const std::filesystem::path& output_path, const CacheFile& file,
                            const PreWriteMetadata& metadata,
                            const std::filesystem::path& source_path) override;
};

// The one declaration that makes the format known.
FileFormat toy_format();

} // namespace lirane::test
