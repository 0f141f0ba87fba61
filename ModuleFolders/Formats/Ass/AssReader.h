#pragma once

#include "ModuleFolders/Cache/CacheTypes.h"
#include "ModuleFolders/FileReader/BaseSourceReader.h"

#include <string>
#include <string_view>

namespace lirane {

// Advanced SubStation Alpha: each Dialogue line of the [Events] section with text is one
// item. Its "dialogue_prefix" extra is the line up to the comma before the text field and
// "leading_tags" the override blocks at the start of the text, which are never translated;
// hard line breaks (\N) become line breaks of the item's text. Every other line (script
// info, styles, comments, fonts and graphics) comes back exactly as it was.
class AssReader : public BaseSourceReader {
public:
    static constexpr const char* PROJECT_TYPE = "Ass";
    static constexpr const char* EXTENSION = "ass";

    explicit AssReader(const ReaderInitParams& params);

    std::string get_project_type() const override { return PROJECT_TYPE; }
    std::string support_file() const override { return EXTENSION; }
    CacheFilePtr on_read_source(const std::filesystem::path& path,
                                const PreReadMetadata& metadata) override;

    // The items of a decoded text; `path` names the file in warnings.
    static CacheFilePtr items_of(std::string_view text, const std::filesystem::path& path);

    // The text of a Dialogue line's text field as the item holds it (\N as a line break),
    // and back.
    static std::string item_text_of(std::string_view field);
    static std::string field_of(std::string_view item_text);
    // Appends field_of(item_text) without building it apart first.
    static void append_field(std::string& out, std::string_view item_text);
};

} // namespace lirane
