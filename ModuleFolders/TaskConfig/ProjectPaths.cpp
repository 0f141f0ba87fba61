/*
 * Derives a project's folders from its input path and the settings. Paths are normalised before
 * they are compared or have their parent taken, since a trailing separator would change both
 * results.
 */
#include "ModuleFolders/TaskConfig/ProjectPaths.h"

#include "Base/ConfigKeys.h"

namespace lirane {

namespace fs = std::filesystem;

fs::path normalized_input(const fs::path& input) {
    // A relative path is resolved against the current directory. A root such as "/" has no file
    // name either, but is kept as it is.
    auto path = fs::absolute(input).lexically_normal();
    // "P/in/" normalises to "P/in/", whose parent would be "P/in" itself.
    if (!path.has_filename() && path.has_parent_path() && path != path.root_path()) {
        path = path.parent_path();
    }
    return path;
}

namespace {

constexpr const char* TRANSLATION_FOLDER = "LiraneOutput";
constexpr const char* POLISHING_FOLDER = "PolishingOutput";

} // namespace

ProjectPaths project_paths_for(const fs::path& input, const Json& settings) {
    ProjectPaths paths;
    paths.input = normalized_input(input);
    if (setting_value(settings, config_key::AUTO_SET_OUTPUT_PATH)) {
        const auto parent = paths.input.parent_path();
        paths.translation_output = parent / TRANSLATION_FOLDER;
        paths.polishing_output = parent / POLISHING_FOLDER;
    } else {
        paths.translation_output = setting_value(settings, config_key::LABEL_OUTPUT_PATH);
        paths.polishing_output = setting_value(settings, config_key::POLISHING_OUTPUT_PATH);
    }
    return paths;
}

ProjectPaths project_paths_of_output(const fs::path& output, const fs::path& input,
                                     const Json& settings) {
    auto paths = project_paths_for(input, settings);
    const auto named = normalized_input(output);
    if (normalized_input(paths.translation_output) != named) {
        paths.translation_output = named;
        // For output "/a/LiraneOutput" and input "/b/in", the polished copies go to
        // "/a/PolishingOutput", beside the named folder. With configured folders, the configured
        // polishing folder stays.
        if (setting_value(settings, config_key::AUTO_SET_OUTPUT_PATH)) {
            paths.polishing_output = named.parent_path() / POLISHING_FOLDER;
        }
    }
    return paths;
}

} // namespace lirane
