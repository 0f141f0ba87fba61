/*
 * Keeps a registry of reader factories and turns a project type and an input path into a loaded
 * project. A read looks up the type's factory, packs the input path into init params and gives a
 * DirectoryReader a function that makes readers from them, along with the split exclusion rules.
 * The cache type bypasses the registry and loads a saved project file instead. Readers have to be
 * registered before a read, since an unknown type gives null.
 */
#include "ModuleFolders/FileReader/FileReader.h"

#include "Base/TypeRegistry.h"
#include "ModuleFolders/Cache/CacheReader.h"
#include "ModuleFolders/Cache/CacheTypes.h"
#include "ModuleFolders/FileReader/DirectoryReader.h"

#include <fmt/format.h>

namespace lirane {

namespace {

// Empty pieces are kept: "a,,b" gives "a", "" and "b", and an empty string gives one empty piece.
std::vector<std::string> split_rules(const std::string& rules) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const auto comma = rules.find(',', start);
        // After the last comma the count is npos - start, which substr cuts to the end of the
        // string, so the last piece needs no separate case.
        pieces.push_back(rules.substr(start, comma - start));
        if (comma == std::string::npos) {
            return pieces;
        }
        start = comma + 1;
    }
}

} // namespace

FileReader::FileReader(const std::vector<ReaderFactory>& readers) {
    for (const auto& reader : readers) {
        register_reader(reader);
    }
}

void FileReader::register_reader(ReaderFactory factory) {
    register_by_project_type(factories_, std::move(factory));
}

std::vector<std::string> FileReader::get_support_project_types() const {
    std::vector<std::string> types;
    if (find(AUTO_TYPE) != nullptr) {
        types.push_back(AUTO_TYPE);
    }
    for (const auto& factory : factories_) {
        if (factory.project_type != AUTO_TYPE) {
            types.push_back(factory.project_type);
        }
    }
    return types;
}

const ReaderFactory* FileReader::find(const std::string& project_type) const {
    return find_by_project_type(factories_, project_type);
}

CacheProjectPtr FileReader::read_files(const std::string& project_type,
                                       const std::filesystem::path& input_path,
                                       const std::string& exclude_rules) const {
    if (project_type == LIRANE_CACHE) {
        return read_cache_files(input_path);
    }
    const ReaderFactory* factory = find(project_type);
    if (factory == nullptr) {
        return nullptr;
    }
    // Holds its own copy of the path, so the copy stored in the params does not depend on the
    // caller's reference. The type argument is ignored: whatever type is asked for gets the same
    // input.
    const auto params_for = [input_path](const std::string&) {
        return ReaderInitParams{InputConfig{input_path}, {}};
    };
    ReaderInitParams params = params_for(project_type);
    params.reader_init_params_factory = params_for;
    DirectoryReader directory_reader([make = factory->make, params] { return make(params); },
                                     split_rules(exclude_rules));
    return directory_reader.read_source_directory(input_path);
}

CacheProjectPtr FileReader::read_cache_files(const std::filesystem::path& folder) const {
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty range and ends in the
    // message below instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const auto name = entry.path().filename().string();
        if (name.starts_with("LiraneCacheData") && name.ends_with(".json")) {
            return read_cache_file(entry.path());
        }
    }
    Base::error(fmt::format("No 'CacheData' JSON files found in folder '{}'.", folder.string()));
    return nullptr;
}

} // namespace lirane
