/*
 * Builds the platform list that the settings hold after a start. load_preset_into_config drives
 * the rest: it reads the preset, merges its platforms with the stored ones, clears task choices
 * that match none of them and saves the result. A stored platform takes one of two paths: under a
 * preset tag it only lends its editable values to the preset's entry, otherwise it must pass
 * is_custom and is then filled up from custom_template. A missing or unreadable preset becomes an
 * empty map, from which the merge yields the custom platforms alone.
 */
#include "ModuleFolders/Platforms/PlatformPreset.h"

#include "Base/Base.h"
#include "Base/ConfigKeys.h"
#include "Base/Console.h"
#include "Base/TextFile.h"

#include <fmt/format.h>

namespace lirane {

namespace {

// Template fields the user never edits and that a release may change: always the template's.
constexpr const char* TEMPLATE_OWNED_FIELDS[] = {"format_datas", "key_in_settings"};

// A null counts as absent, so a null in the settings does not hide a preset or template value.
bool present(const Json& entry, const std::string& field) {
    const auto found = entry.find(field);
    return found != entry.end() && !found->is_null();
}

// `entry` starts as a copy of the preset's entry and takes from `stored` only the fields its own
// `key_in_settings` lists. If that list holds `model` but not `group`, a stored model wins and a
// stored group is ignored. A listed field the preset lacks is added.
Json merged_preset_entry(const std::string& tag, Json entry, const Json& stored) {
    if (stored.is_object()) {
        const auto editable = entry.value("key_in_settings", Json::array());
        for (const auto& field : editable) {
            if (field.is_string() && present(stored, field.get<std::string>())) {
                entry[field.get<std::string>()] = stored[field.get<std::string>()];
            }
        }
    }
    entry["tag"] = tag;
    return entry;
}

// Gaps are filled first and the template-owned fields overwritten afterwards: a stored `rpm_limit`
// of 10 stays, a null `model` becomes gpt-4o, and a stored `key_in_settings` is replaced.
Json completed_custom_entry(const std::string& tag, Json entry) {
    for (const auto& [field, value] : PlatformPreset::custom_template().items()) {
        if (!present(entry, field)) {
            entry[field] = value;
        }
    }
    for (const char* field : TEMPLATE_OWNED_FIELDS) {
        entry[field] = PlatformPreset::custom_template()[field];
    }
    entry["tag"] = tag;
    // The template has no name, so the loop above cannot supply one.
    if (!present(entry, "name")) {
        entry["name"] = tag;
    }
    return entry;
}

} // namespace

Json PlatformPreset::load_preset(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        Base::warning(fmt::format("未找到 {} 文件 ...", Console::escape(path.string())));
        return Json::object();
    }
    try {
        auto preset = parse_json(read_text_file(path), path.string());
        if (!preset.is_object()) {
            // Thrown to reach the handler below, so a wrong shape is reported like a read or parse
            // error.
            throw std::runtime_error(path.string() + " does not hold a JSON object");
        }
        return preset;
    } catch (const std::exception& e) {
        Base::error(fmt::format("The platform preset cannot be read, the built-in platforms are "
                                "left out: {}",
                                Console::escape(e.what())));
        return Json::object();
    }
}

Json PlatformPreset::preset_platforms(const Json& preset) {
    const auto platforms = preset.find("platforms");
    return platforms != preset.end() && platforms->is_object() ? *platforms : Json::object();
}

const Json& PlatformPreset::custom_template() {
    static const Json custom = {
        {"group", CUSTOM_GROUP},
        {"api_url", "https://api.openai.com/v1"},
        {"api_key", ""},
        {"api_format", "OpenAI"},
        {"rpm_limit", 4096},
        {"tpm_limit", 8000000},
        {"model", "gpt-4o"},
        {"top_p", 1.0},
        {"temperature", 1.0},
        {"presence_penalty", 0.0},
        {"frequency_penalty", 0.0},
        {"think_switch", false},
        {"think_depth", "low"},
        {"auto_complete", true},
        {"model_datas",
         {"gpt-4o", "gpt-4o-mini", "gpt-4-turbo", "claude-3-5-haiku", "claude-3-5-sonnet"}},
        {"format_datas", {"OpenAI", "Anthropic", "Google"}},
        {"extra_body", Json::object()},
        {"key_in_settings",
         {"api_url", "api_key", "api_format", "rpm_limit", "tpm_limit", "model", "auto_complete",
          "top_p", "temperature", "presence_penalty", "frequency_penalty", "extra_body",
          "think_switch", "think_depth", "thinking_budget"}},
    };
    return custom;
}

bool PlatformPreset::is_custom(const std::string& tag, const Json& entry) {
    if (!entry.is_object()) {
        return false;
    }
    // A group that is set decides alone: the tag `custom_platform_1` with another group is not
    // custom.
    const auto group = entry.find("group");
    if (group != entry.end() && !group->is_null()) {
        return *group == CUSTOM_GROUP;
    }
    return tag.starts_with(CUSTOM_TAG_PREFIX);
}

Json PlatformPreset::merge_platforms(const Json& preset_platforms, const Json& stored_platforms) {
    const Json& stored = stored_platforms.is_object() ? stored_platforms : Json::object();
    Json merged = Json::object();
    for (const auto& [tag, entry] : preset_platforms.items()) {
        if (entry.is_object()) {
            // A tag with no stored entry passes null here, which leaves the preset's values as
            // they are.
            merged[tag] = merged_preset_entry(tag, entry, stored.value(tag, Json()));
        }
    }
    for (const auto& [tag, entry] : stored.items()) {
        // Preset platforms are already in `merged`, so a stored custom platform with the same tag
        // cannot replace one.
        if (!merged.contains(tag) && is_custom(tag, entry)) {
            merged[tag] = completed_custom_entry(tag, entry);
        }
    }
    return merged;
}

Json PlatformPreset::without_missing_choices(const Json& api_settings, const Json& platforms) {
    Json settings = api_settings.is_object() ? api_settings : Json::object();
    for (const char* task : {"translate", "polish"}) {
        const auto choice = settings.value(task, Json());
        // A missing or null choice fails the string test too, so both task keys exist in the
        // result.
        const bool exists = choice.is_string() && platforms.is_object() &&
                            platforms.contains(choice.get<std::string>());
        if (!exists) {
            settings[task] = nullptr;
        }
    }
    return settings;
}

Json PlatformPreset::load_preset_into_config(const std::filesystem::path& path) {
    const auto preset = preset_platforms(load_preset(path));
    auto config = Base::load_config();
    const auto platforms =
        merge_platforms(preset, config.value(config_key::PLATFORMS.name, Json::object()));
    config[config_key::PLATFORMS] = platforms;
    // Checked against the merged list, not the stored one, so a platform the merge dropped counts
    // as gone.
    config[config_key::API_SETTINGS] =
        without_missing_choices(config_value(config, config_key::API_SETTINGS), platforms);
    return Base::save_config(config);
}

} // namespace lirane
