/*
 * Splits a bilingual write into three overridable steps, of which only the middle one must be
 * supplied. The virtual base lets a class that is also a translated writer share one output config
 * between both halves.
 */
#pragma once

#include "ModuleFolders/FileOutputer/BaseTranslationWriter.h"

namespace lirane {

// Writes source and translation side by side; bilingual outputs are always UTF-8.
class BaseBilingualWriter : public virtual BaseTranslationWriter {
public:
    virtual void write_bilingual_file(const std::filesystem::path& output_path,
                                      const CacheFile& file,
                                      const std::filesystem::path& source_path);

    // The default metadata names "utf-8"; whatever an override returns is what on_write_bilingual
    // receives.
    virtual PreWriteMetadata pre_write_bilingual(const CacheFile& /*file*/) { return {}; }
    virtual void on_write_bilingual(const std::filesystem::path& output_path, const CacheFile& file,
                                    const PreWriteMetadata& metadata,
                                    const std::filesystem::path& source_path) = 0;
    virtual void post_write_bilingual(const std::filesystem::path& /*output_path*/) {}
};

} // namespace lirane
