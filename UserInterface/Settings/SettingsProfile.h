#pragma once

#include <filesystem>
#include <string>
#include <variant>

#include "Base/Json.h"

namespace lirane::ui {

// A settings profile: every setting except the platform entries (whose records hold the API
// keys), in one JSON file, for switching between the settings of different projects.
inline constexpr const char* PROFILE_FILE_NAME = "lirane_profile.json";

// The settings without the platform entries.
Json profile_of(const Json& config);

// Writes the profile of `config` to lirane_profile.json in `folder` (through a temporary
// file, so an existing profile is never left half written); returns the file's path. Throws
// std::runtime_error naming the file when it cannot be written.
std::filesystem::path write_profile(const Json& config, const std::filesystem::path& folder);

// What reading a profile file gave: the profile, or why it cannot be imported.
struct ProfileError {
    std::string message;
};
using ProfileRead = std::variant<Json, ProfileError>;

// Reads a profile: it must be JSON whose top level is an object. The platform entries of a
// profile are dropped, so importing never touches the configured platforms.
ProfileRead read_profile(const std::filesystem::path& file);

} // namespace lirane::ui
