/*
 * Converts settings to a JSON file and back, with profile_of removing the platform entries in both
 * directions.
 */
#include "UserInterface/Settings/SettingsProfile.h"

#include <stdexcept>

#include "Base/ConfigKeys.h"
#include "Base/TextFile.h"

namespace lirane::ui {

Json profile_of(const Json& config) {
    // Works on a copy, so the caller's settings keep their platforms. Input that is not an object
    // gives an empty profile.
    Json profile = config.is_object() ? config : Json::object();
    profile.erase(config_key::PLATFORMS.name);
    return profile;
}

std::filesystem::path write_profile(const Json& config, const std::filesystem::path& folder) {
    const auto file = folder / PROFILE_FILE_NAME;
    AtomicFileWriter writer(file);
    writer.write(dump_json(profile_of(config)));
    // Until this commit an existing profile stays in place.
    writer.commit();
    return file;
}

ProfileRead read_profile(const std::filesystem::path& file) {
    Json content;
    try {
        content = parse_json(read_text_file(file), file.string());
    } catch (const std::exception& failure) {
        return ProfileError{failure.what()};
    }
    // Valid JSON can still be unusable: a file holding [1, 2] is reported as an array.
    if (!content.is_object())
        return ProfileError{"the file holds " + std::string(content.type_name()) +
                            ", not a map of settings"};
    return profile_of(content);
}

} // namespace lirane::ui
