/*
 * Makes, renames and deletes the user's own platforms and assigns platforms to tasks. Each edit
 * checks its input, loads the settings, changes them in memory and saves them, so a refused edit
 * throws before anything is written. Adding and deleting go through functions that take and return
 * a settings map and touch no storage themselves.
 */
#include "ModuleFolders/Platforms/PlatformManager.h"

#include "Base/Base.h"
#include "Base/ConfigKeys.h"
#include "Base/StringUtil.h"
#include "ModuleFolders/Platforms/PlatformPreset.h"

#include <fmt/format.h>
#include <mutex>
#include <random>

namespace lirane {

namespace {

constexpr const char* NAME_REQUIRED = "接口名称不能为空";
constexpr const char* NO_SUCH_PLATFORM = "接口不存在";

// Returns a copy, so a caller that changes it must write it back into the settings. A missing or
// malformed section counts as having no platforms.
Json platforms_of(const Json& config) {
    const auto platforms = config.find(config_key::PLATFORMS);
    return platforms != config.end() && platforms->is_object() ? *platforms : Json::object();
}

bool is_stored_custom(const Json& config, const std::string& tag) {
    // The copy needs a name here: the iterator found below points into it and would dangle on a
    // temporary.
    const auto platforms = platforms_of(config);
    const auto entry = platforms.find(tag);
    return entry != platforms.end() && PlatformPreset::is_custom(tag, *entry);
}

} // namespace

int PlatformManager::random_six_digits() {
    // One engine, seeded on first use, serves all calls. Drawing changes its state, so the lock
    // keeps threads from doing so at once.
    static std::mutex lock;
    static std::mt19937 engine{std::random_device{}()};
    std::lock_guard guard(lock);
    return std::uniform_int_distribution<int>(100000, 999999)(engine);
}

std::string PlatformManager::new_custom_tag(const Json& platforms, const DigitSource& draw) {
    // Draws again while the tag is taken, so a custom digit source must sooner or later give a
    // free number.
    while (true) {
        auto tag = PlatformPreset::CUSTOM_TAG_PREFIX + std::to_string(draw());
        if (!platforms.is_object() || !platforms.contains(tag)) {
            return tag;
        }
    }
}

Json PlatformManager::with_custom_platform(Json config, const std::string& tag,
                                           const std::string& name) {
    Json entry = {{"tag", tag}, {"group", PlatformPreset::CUSTOM_GROUP}, {"name", name}};
    for (const auto& [field, value] : PlatformPreset::custom_template().items()) {
        // The tag, group and name set above win over the template's; the template just fills in
        // the fields still missing.
        if (!entry.contains(field)) {
            entry[field] = value;
        }
    }
    auto platforms = platforms_of(config);
    platforms[tag] = std::move(entry);
    config[config_key::PLATFORMS] = std::move(platforms);
    return config;
}

Json PlatformManager::without_platform(Json config, const std::string& tag) {
    auto platforms = platforms_of(config);
    platforms.erase(tag);
    // The task choices are checked against the platforms left after the erase, and before the map
    // is moved away below.
    config[config_key::API_SETTINGS] = PlatformPreset::without_missing_choices(
        config_value(config, config_key::API_SETTINGS), platforms);
    config[config_key::PLATFORMS] = std::move(platforms);
    return config;
}

std::string PlatformManager::add_custom_platform(const std::string& name, const DigitSource& draw) {
    const auto clean_name = std::string(trim(name));
    if (clean_name.empty()) {
        throw PlatformEditError(NAME_REQUIRED);
    }
    auto config = Base::load_config();
    // The tag is picked from the same loaded settings that are saved next, and before they are
    // moved into the call.
    const auto tag = new_custom_tag(platforms_of(config), draw);
    Base::save_config(with_custom_platform(std::move(config), tag, clean_name));
    return tag;
}

void PlatformManager::rename_custom_platform(const std::string& tag, const std::string& name) {
    const auto clean_name = std::string(trim(name));
    if (clean_name.empty()) {
        throw PlatformEditError(NAME_REQUIRED);
    }
    auto config = Base::load_config();
    if (!is_stored_custom(config, tag)) {
        throw PlatformEditError(NO_SUCH_PLATFORM);
    }
    // The [] operator would create a missing entry, so the check above is what keeps an unknown
    // tag from adding a broken platform.
    config[config_key::PLATFORMS][tag]["name"] = clean_name;
    Base::save_config(config);
}

void PlatformManager::delete_custom_platform(const std::string& tag) {
    auto config = Base::load_config();
    if (!is_stored_custom(config, tag)) {
        throw PlatformEditError(NO_SUCH_PLATFORM);
    }
    Base::save_config(without_platform(std::move(config), tag));
}

void PlatformManager::assign_platform(const std::string& task, const std::string& tag) {
    // Checked first because the task becomes a field name below, and a misspelt one would be
    // stored as a new setting.
    if (task != "translate" && task != "polish") {
        throw std::invalid_argument("no task \"" + task + "\": expected translate or polish");
    }
    auto config = Base::load_config();
    if (!platforms_of(config).contains(tag)) {
        throw PlatformEditError(fmt::format("接口 '{}' 不存在!", tag));
    }
    // The settings are changed as a whole copy and put back, so the other task's choice is kept.
    auto settings = config_value(config, config_key::API_SETTINGS);
    settings[task] = tag;
    config[config_key::API_SETTINGS] = std::move(settings);
    Base::save_config(config);
}

} // namespace lirane
