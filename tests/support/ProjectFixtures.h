#pragma once

// Small projects built in memory for tests of what works on a project.
#include "ModuleFolders/Cache/CacheProject.h"

#include <string>
#include <vector>

namespace lirane::test {

// A file of items with the texts, their text indexes counting from `first_index`.
inline CacheFilePtr file_with(const std::string& path, const std::vector<std::string>& texts,
                              std::int64_t first_index = 1) {
    auto file = std::make_shared<CacheFile>(path);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        file->add_item(
            std::make_shared<CacheItem>(first_index + static_cast<std::int64_t>(i), texts[i]));
    }
    return file;
}

// "line 0", "line 1", ...
inline std::vector<std::string> numbered(int count, const std::string& prefix = "line ") {
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        texts.push_back(prefix + std::to_string(i));
    }
    return texts;
}

inline CacheProjectPtr project_with(std::vector<CacheFilePtr> files) {
    auto project = std::make_shared<CacheProject>();
    for (auto& file : files) {
        project->add_file(std::move(file));
    }
    return project;
}

} // namespace lirane::test
