#pragma once

#include "ModuleFolders/Cache/CacheTypes.h"
#include "ModuleFolders/FileReader/BaseSourceReader.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lirane {

// Plain text, line by line: every non-blank line (and always the first line) is an item
// whose "line_break" extra counts the blank lines after it, so the translation keeps the
// paragraph spacing of the source.
class TxtReader : public BaseSourceReader {
public:
    static constexpr const char* PROJECT_TYPE = "Txt";
    static constexpr const char* EXTENSION = "txt";

    // look_ahead_limit: stop counting blank lines after that many; none counts them all.
    explicit TxtReader(const ReaderInitParams& params,
                       std::optional<std::size_t> look_ahead_limit = std::nullopt);

    std::string get_project_type() const override { return PROJECT_TYPE; }
    std::string support_file() const override { return EXTENSION; }
    CacheFilePtr on_read_source(const std::filesystem::path& path,
                                const PreReadMetadata& metadata) override;

    // The lines of a text, split at every Unicode line boundary (LF, CR LF, CR, VT, FF,
    // U+001C to U+001E, U+0085, U+2028, U+2029); a final break starts no empty line.
    static std::vector<std::string_view> split_lines(std::string_view text);
    // The items of a decoded text.
    CacheFilePtr items_of(std::string_view text) const;
    // The items of split lines, where `folded[i]` says that line i is a blank line counted in
    // the "line_break" of the item before it rather than an item of its own.
    CacheFilePtr items_of(const std::vector<std::string_view>& lines,
                          const std::vector<bool>& folded) const;
    // The line of each of those items, in order: the first line is always an item, and so is
    // every line that is not folded.
    static std::vector<std::size_t> item_lines(const std::vector<bool>& folded);
    // The line without the byte-order marks at its start.
    static std::string_view without_byte_order_marks(std::string_view line);

private:
    std::optional<std::size_t> look_ahead_limit_;
};

} // namespace lirane
