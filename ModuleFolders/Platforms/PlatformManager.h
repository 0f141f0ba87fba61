#pragma once

#include "Base/Json.h"

#include <functional>
#include <stdexcept>
#include <string>

namespace lirane {

// A platform edit that cannot be made; the message is the text to show the user.
class PlatformEditError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The edits of the platform page that change more than one field: making, renaming and
// deleting the user's own platforms and choosing the platform of a task. Each one loads the
// settings, changes them and saves them at once; API keys go to the credential store with the
// rest of the entry, never into the settings file.
class PlatformManager {
public:
    // Draws a number from 100000 to 999999 for a new tag.
    using DigitSource = std::function<int()>;
    static int random_six_digits();

    // "custom_platform_" and six digits that no platform of `platforms` uses yet.
    static std::string new_custom_tag(const Json& platforms,
                                      const DigitSource& draw = random_six_digits);

    // Stores a copy of the custom template named `name` (trimmed) and returns its tag. A
    // blank name throws PlatformEditError("接口名称不能为空").
    static std::string add_custom_platform(const std::string& name,
                                           const DigitSource& draw = random_six_digits);
    // Throws PlatformEditError: "接口名称不能为空" for a blank name, "接口不存在" for a tag
    // that names no custom platform.
    static void rename_custom_platform(const std::string& tag, const std::string& name);
    // Removes the custom platform and its keys; a task whose platform it was has none chosen
    // afterwards. Throws PlatformEditError("接口不存在") for a tag that names no custom
    // platform (built-in platforms cannot be deleted).
    static void delete_custom_platform(const std::string& tag);

    // Makes `tag` the platform of `task` ("translate" or "polish"). Throws PlatformEditError
    // ("接口 '{tag}' 不存在!") for an unknown tag and std::invalid_argument for another task.
    static void assign_platform(const std::string& task, const std::string& tag);

    // The same edits on a settings map, for callers that hold one.
    static Json with_custom_platform(Json config, const std::string& tag, const std::string& name);
    static Json without_platform(Json config, const std::string& tag);
};

} // namespace lirane
