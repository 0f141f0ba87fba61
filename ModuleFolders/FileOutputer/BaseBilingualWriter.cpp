/*
 * Runs a bilingual write in a fixed order: the first step's metadata goes to the write, and the
 * last step runs only if neither threw.
 */
#include "ModuleFolders/FileOutputer/BaseBilingualWriter.h"

namespace lirane {

void BaseBilingualWriter::write_bilingual_file(const std::filesystem::path& output_path,
                                               const CacheFile& file,
                                               const std::filesystem::path& source_path) {
    const PreWriteMetadata metadata = pre_write_bilingual(file);
    on_write_bilingual(output_path, file, metadata, source_path);
    post_write_bilingual(output_path);
}

} // namespace lirane
