/*
 * Copies the translated suffix, the bilingual order and the encoding choice out of a settings map;
 * the bilingual suffix is not looked up and keeps its default.
 */
#include "ModuleFolders/FileOutputer/OutputSettings.h"

#include "Base/ConfigKeys.h"

namespace lirane {

OutputSettings OutputSettings::from_settings(const Json& settings) {
    OutputSettings output;
    output.translated_suffix = setting_value(settings, config_key::OUTPUT_FILENAME_SUFFIX);
    output.bilingual_order =
        bilingual_order_from(setting_value(settings, config_key::BILINGUAL_TEXT_ORDER));
    output.keep_original_encoding = setting_value(settings, config_key::KEEP_ORIGINAL_ENCODING);
    return output;
}

} // namespace lirane
