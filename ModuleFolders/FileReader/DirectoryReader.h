#pragma once

#include "ModuleFolders/Cache/CacheProject.h"
#include "ModuleFolders/FileReader/BaseSourceReader.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lirane {

// Walks an input (a folder or one file), lets a reader turn each file it may read into a
// CacheFile, numbers the items across the project and computes each file's language
// statistics and the project's name.
class DirectoryReader {
public:
    using MakeReader = std::function<std::unique_ptr<BaseSourceReader>()>;

    DirectoryReader(MakeReader make_reader, std::vector<std::string> exclude_rules);

    // An input that is neither a folder nor a file gives an empty project and a warning.
    // Any failure (an undecodable file, a folder that cannot be listed) throws, after the
    // reader's lifetime has ended; no partial project is returned.
    CacheProjectPtr read_source_directory(const std::filesystem::path& input_path);

    // Whether a file matches a rule: rules with "/" against its path relative to
    // base_folder, others against its name alone.
    bool is_exclude(const std::filesystem::path& file_path,
                    const std::filesystem::path& base_folder) const;

    // "EmptyProject", the one file's name without its extension, or the first 5 characters
    // of the first 4 extension-less names joined by "&&".
    static std::string project_name_of(const std::vector<std::string>& storage_paths);

private:
    MakeReader make_reader_;
    std::vector<std::string> exclude_rules_;
};

} // namespace lirane
