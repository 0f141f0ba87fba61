#include "ModuleFolders/Formats/Md/MdReader.h"

#include "Base/StringUtil.h"
#include "ModuleFolders/Formats/Md/MarkdownRegions.h"

namespace lirane {

MdReader::MdReader(const ReaderInitParams& params)
    : BaseSourceReader(params.input_config), text_reader_(params) {}

CacheFilePtr MdReader::on_read_source(const std::filesystem::path& path,
                                      const PreReadMetadata& metadata) {
    const std::string text = read_text(path, metadata);
    const auto lines = TxtReader::split_lines(text);
    const std::vector<bool> non_prose = non_prose_lines(lines);
    // Code, front matter and comments come back byte for byte: a line of blanks inside them
    // is an item of its own instead of an empty line counted after the item before it.
    std::vector<bool> folded(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        folded[i] = is_blank(lines[i]) && !(non_prose[i] && !lines[i].empty());
    }
    CacheFilePtr file = text_reader_.items_of(lines, folded);
    const auto items = file->items();
    const auto item_lines = TxtReader::item_lines(folded);
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (non_prose[item_lines[k]]) {
            items[k]->set_translation_status(TranslationStatus::EXCLUDED);
        }
        items[k]->set_extra("original_line", items[k]->source_text());
    }
    return file;
}

} // namespace lirane
