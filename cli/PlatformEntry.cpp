#include "cli/PlatformEntry.h"

#include "Base/ConfigKeys.h"
#include "ModuleFolders/Platforms/PlatformPreset.h"

namespace lirane::cli {

Json platform_entry(const Json& config, const std::string& tag) {
    const auto platforms = config_value(config, config_key::PLATFORMS);
    if (platforms.is_object() && platforms.contains(tag) && platforms[tag].is_object()) {
        return platforms[tag];
    }
    const auto preset = PlatformPreset::preset_platforms(PlatformPreset::load_preset());
    return preset.contains(tag) ? preset[tag] : Json();
}

} // namespace lirane::cli
