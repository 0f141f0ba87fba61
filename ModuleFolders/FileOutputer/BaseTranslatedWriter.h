#pragma once

#include "ModuleFolders/FileOutputer/BaseTranslationWriter.h"

namespace lirane {

// Writes the source format with the translation in place of the source text.
class BaseTranslatedWriter : public virtual BaseTranslationWriter {
public:
    virtual void write_translated_file(const std::filesystem::path& output_path,
                                       const CacheFile& file,
                                       const std::filesystem::path& source_path);

    // The encoding of the output: the source's when keep_original_encoding is on and every
    // text fits in it, else UTF-8. Outputs whose name lacks the translated suffix (they
    // replace their source's name exactly) are always UTF-8.
    virtual PreWriteMetadata pre_write_translated(const std::filesystem::path& output_path,
                                                  const CacheFile& file);
    virtual void on_write_translated(const std::filesystem::path& output_path,
                                     const CacheFile& file, const PreWriteMetadata& metadata,
                                     const std::filesystem::path& source_path) = 0;
    virtual void post_write_translated(const std::filesystem::path& /*output_path*/) {}
};

} // namespace lirane
