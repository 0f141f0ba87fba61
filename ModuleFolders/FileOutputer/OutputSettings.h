#pragma once

#include "Base/Json.h"
#include "ModuleFolders/FileOutputer/BaseTranslationWriter.h"

#include <string>

namespace lirane {

// What the writers of one project write take from the settings, as a value of their own: a
// write never looks at the settings store, so every file of it sees the same choices.
struct OutputSettings {
    std::string translated_suffix = "_translated";
    std::string bilingual_suffix = "_bilingual";
    BilingualOrder bilingual_order = BilingualOrder::TRANSLATION_FIRST;
    bool keep_original_encoding = false;

    // Read from a settings map (defaults for what it lacks).
    static OutputSettings from_settings(const Json& settings);
};

} // namespace lirane
