#include "ModuleFolders/Formats/Md/MdReader.h"

namespace lirane {

MdReader::MdReader(const ReaderInitParams& params)
    : BaseSourceReader(params.input_config), text_reader_(params) {}

CacheFilePtr MdReader::on_read_source(const std::filesystem::path& path,
                                      const PreReadMetadata& metadata) {
    CacheFilePtr file = text_reader_.on_read_source(path, metadata);
    for (const auto& item : file->items()) {
        item->set_extra("original_line", item->source_text());
    }
    return file;
}

} // namespace lirane
