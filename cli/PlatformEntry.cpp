/*
 * Finds which platform a command means and the JSON entry that describes it. The tag from the
 * first step is the key for the second, which looks in the stored settings before the preset.
 */
#include "cli/PlatformEntry.h"

#include "Base/ConfigKeys.h"
#include "ModuleFolders/Platforms/PlatformPreset.h"

namespace lirane::cli {

std::string chosen_platform(const std::optional<std::string>& option, const Json& config) {
    if (option) {
        return *option;
    }
    const auto chosen = setting_value(config, config_key::API_SETTINGS).value("translate", Json());
    // A missing or non-string choice becomes an empty tag instead of a type error.
    return chosen.is_string() ? chosen.get<std::string>() : std::string();
}

Json platform_entry(const Json& config, const std::string& tag) {
    const auto platforms = config_value(config, config_key::PLATFORMS);
    // A stored value that is not an object counts as absent, so the preset is consulted.
    if (platforms.is_object() && platforms.contains(tag) && platforms[tag].is_object()) {
        return platforms[tag];
    }
    const auto preset = PlatformPreset::preset_platforms(PlatformPreset::load_preset());
    return preset.contains(tag) ? preset[tag] : Json();
}

} // namespace lirane::cli
