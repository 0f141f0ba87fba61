#pragma once

#include "Base/Json.h"

#include <filesystem>
#include <string>

namespace lirane {

// The built-in platforms shipped in Resource/platforms/preset.json and how they meet the
// platforms stored in the settings: a new release can change a built-in platform's address,
// models or limits, while what the user edited (the fields the entry lists in
// `key_in_settings`) and the user's own platforms survive.
class PlatformPreset {
public:
    static constexpr const char* PRESET_PATH = "Resource/platforms/preset.json";
    static constexpr const char* ICON_FOLDER = "Resource/platforms/Icon";
    static constexpr const char* CUSTOM_GROUP = "custom";
    static constexpr const char* CUSTOM_TAG_PREFIX = "custom_platform_";

    // The preset file as a map. A missing file logs "未找到 {path} 文件 ..." and a file that is
    // not a JSON object logs what is wrong; both give an empty map.
    static Json load_preset(const std::filesystem::path& path = PRESET_PATH);
    // The preset's `platforms` map; empty when it has none.
    static Json preset_platforms(const Json& preset);

    // The entry every new custom platform is copied from (without `tag` and `name`, which are
    // set when it is created).
    static const Json& custom_template();

    // A stored platform the user made: group "custom", or (written by an older version
    // without a group) a tag of the custom form.
    static bool is_custom(const std::string& tag, const Json& entry);

    // The stored platforms after a start: every preset platform, with the stored values of
    // the fields its `key_in_settings` names (when present and not null); then every custom
    // platform, completed from the template, with `format_datas` and `key_in_settings` always
    // the template's. Other stored platforms are dropped. Pure: reads and writes nothing.
    static Json merge_platforms(const Json& preset_platforms, const Json& stored_platforms);

    // `api_settings` with every choice that names no platform of `platforms` set to none, so
    // a task never starts on a platform that is gone.
    static Json without_missing_choices(const Json& api_settings, const Json& platforms);

    // What start-up runs once: reads the preset and the settings, merges the platforms,
    // clears choices of platforms that are gone and saves. Returns the saved settings.
    static Json load_preset_into_config(const std::filesystem::path& path = PRESET_PATH);
};

} // namespace lirane
