/*
 * Passes each write with its arguments unchanged to a plain-text writer that it owns, so a change
 * in TxtWriter's output changes Markdown output too.
 */
#include "ModuleFolders/Formats/Md/MdWriter.h"

namespace lirane {

MdWriter::MdWriter(const WriterInitParams& params)
    : BaseTranslationWriter(params.output_config), text_writer_(params) {}

void MdWriter::on_write_translated(const std::filesystem::path& output_path, const CacheFile& file,
                                   const PreWriteMetadata& metadata,
                                   const std::filesystem::path& source_path) {
    text_writer_.on_write_translated(output_path, file, metadata, source_path);
}

} // namespace lirane
