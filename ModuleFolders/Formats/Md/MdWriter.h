#pragma once

#include "ModuleFolders/Formats/Txt/TxtWriter.h"

namespace lirane {

// Markdown is written exactly as plain text is; there is no bilingual copy.
class MdWriter : public BaseTranslatedWriter {
public:
    static constexpr const char* PROJECT_TYPE = "Md";

    explicit MdWriter(const WriterInitParams& params);

    std::string get_project_type() const override { return PROJECT_TYPE; }
    void on_write_translated(const std::filesystem::path& output_path, const CacheFile& file,
                             const PreWriteMetadata& metadata,
                             const std::filesystem::path& source_path) override;
    void enter() override { text_writer_.enter(); }
    void exit() override { text_writer_.exit(); }

private:
    TxtWriter text_writer_;
};

} // namespace lirane
