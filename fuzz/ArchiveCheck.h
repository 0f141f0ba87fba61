#pragma once

#include "ModuleFolders/Zip/ZipReader.h"
#include "ReaderFuzz.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace lirane::fuzz {

inline std::vector<std::string> entry_names_of(std::string_view bytes, const char* name) {
    const auto path = work_folder() / name;
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const ZipReader archive(path);
    return archive.entry_names();
}

// Books and documents are copies of their source archive with some entries changed: the
// written archive must open and hold the source's entries, in order, except that an EPUB's
// "mimetype" comes first.
inline bool has_source_entries(std::string_view source, const std::string&,
                               const std::string& output) {
    auto expected = entry_names_of(source, "check-source.zip");
    const auto mimetype = std::find(expected.begin(), expected.end(), "mimetype");
    if (mimetype != expected.end()) {
        std::rotate(expected.begin(), mimetype, mimetype + 1);
    }
    try {
        return entry_names_of(output, "check-output.zip") == expected;
    } catch (const ZipError&) {
        return false;
    }
}

} // namespace lirane::fuzz
