#pragma once

#include "ModuleFolders/Formats/Txt/TxtReader.h"

namespace lirane {

// Markdown is translated line by line, as plain text is; each item also keeps its line as
// read ("original_line"). Lines that are not prose (code blocks, front matter, link reference
// definitions, HTML comments) are excluded, so they are never sent and come back unchanged.
class MdReader : public BaseSourceReader {
public:
    static constexpr const char* PROJECT_TYPE = "Md";
    static constexpr const char* EXTENSION = "md";

    explicit MdReader(const ReaderInitParams& params);

    std::string get_project_type() const override { return PROJECT_TYPE; }
    std::string support_file() const override { return EXTENSION; }
    CacheFilePtr on_read_source(const std::filesystem::path& path,
                                const PreReadMetadata& metadata) override;
    void enter() override { text_reader_.enter(); }
    void exit() override { text_reader_.exit(); }

private:
    TxtReader text_reader_;
};

} // namespace lirane
