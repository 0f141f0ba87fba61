#pragma once

#include "ModuleFolders/Zip/ZipReader.h"
#include "ModuleFolders/Zip/ZipWriter.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace lirane::test {

using Entries = std::vector<std::pair<std::string, std::string>>;

// An archive with these entries, in this order, all compressed.
inline void write_archive(const std::filesystem::path& path, const Entries& entries) {
    std::filesystem::create_directories(path.parent_path());
    ZipWriter writer(path);
    for (const auto& [name, data] : entries) {
        writer.add(name, data);
    }
    writer.finish();
}

// Every entry of an archive with its bytes, in archive order.
inline Entries archive_entries(const std::filesystem::path& path) {
    const ZipReader reader(path);
    Entries entries;
    for (const auto& name : reader.entry_names()) {
        entries.emplace_back(name, reader.read(name));
    }
    return entries;
}

} // namespace lirane::test
