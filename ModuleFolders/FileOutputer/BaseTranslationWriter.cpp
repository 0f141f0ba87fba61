/*
 * Finds out at run time which output kinds a writer supports, by casting it to the translated and
 * bilingual writer classes, and passes a write on to the matching one. can_write() also looks at
 * the settings, while write() goes by the class alone, so a caller must ask can_write() first if a
 * disabled kind is to be left out.
 */
#include "ModuleFolders/FileOutputer/BaseTranslationWriter.h"

#include "ModuleFolders/FileOutputer/BaseBilingualWriter.h"
#include "ModuleFolders/FileOutputer/BaseTranslatedWriter.h"

#include <stdexcept>

namespace lirane {

BilingualOrder bilingual_order_from(const std::string& value) {
    return value == "translation_first" ? BilingualOrder::TRANSLATION_FIRST
                                        : BilingualOrder::SOURCE_FIRST;
}

BaseTranslationWriter::BaseTranslationWriter(OutputConfig output_config)
    : output_config_(std::move(output_config)) {}

BaseTranslationWriter::~BaseTranslationWriter() = default;

bool BaseTranslationWriter::can_write(TranslationMode mode) const {
    if (mode == TranslationMode::TRANSLATED) {
        // The cast tests the object's real class, so a bilingual-only writer answers false here
        // even though translated_config is enabled by default.
        return dynamic_cast<const BaseTranslatedWriter*>(this) != nullptr &&
               output_config_.translated_config.enabled;
    }
    return dynamic_cast<const BaseBilingualWriter*>(this) != nullptr &&
           output_config_.bilingual_config.enabled;
}

void BaseTranslationWriter::write(TranslationMode mode, const std::filesystem::path& output_path,
                                  const CacheFile& file, const std::filesystem::path& source_path) {
    if (mode == TranslationMode::TRANSLATED) {
        if (auto* writer = dynamic_cast<BaseTranslatedWriter*>(this)) {
            writer->write_translated_file(output_path, file, source_path);
            return;
        }
    } else if (auto* writer = dynamic_cast<BaseBilingualWriter*>(this)) {
        writer->write_bilingual_file(output_path, file, source_path);
        return;
    }
    // Reached when the writer is not of the requested kind; a translated request never falls over
    // to the bilingual branch.
    throw std::logic_error(get_project_type() + " writer does not write this output kind");
}

} // namespace lirane
