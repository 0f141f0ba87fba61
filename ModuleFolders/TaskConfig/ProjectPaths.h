#pragma once

#include "Base/Json.h"

#include <filesystem>

namespace lirane {

// The folders of one project: the input it was read from, the folder of its translated copies
// (which also holds its cache) and the folder of its polished copies.
struct ProjectPaths {
    std::filesystem::path input;
    std::filesystem::path translation_output;
    std::filesystem::path polishing_output;

    bool operator==(const ProjectPaths&) const = default;
};

// The input path as one spelling: absolute, normalised, without a trailing separator, so
// "P/in/" and "P/in" name the same project.
std::filesystem::path normalized_input(const std::filesystem::path& input);

// The folders of the project read from `input` under these settings: beside the input
// ("LiraneOutput", "PolishingOutput") when auto_set_output_path is on, else the configured
// output folders. The only place where output folders are derived.
ProjectPaths project_paths_for(const std::filesystem::path& input, const Json& settings);

// The folders of the project whose translations are in `output`. Its input is `input` when
// that input's output folder is this one; otherwise the input is unknown and `input` stands
// in for it (only formats rebuilt from their sources need it).
ProjectPaths project_paths_of_output(const std::filesystem::path& output,
                                     const std::filesystem::path& input, const Json& settings);

} // namespace lirane
