#pragma once

#include "Base/Base.h"
#include "ModuleFolders/Cache/CacheProject.h"
#include "ModuleFolders/FileReader/BaseSourceReader.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lirane {

// The entry point of reading: a registry of readers, one per project type in registration
// order, and the two ways of loading a project (reading an input, or a saved cache).
class FileReader : public Base {
public:
    // Not a reader: loads a project cache saved earlier.
    static constexpr const char* LIRANE_CACHE = "Lirane_cache";
    // The automatic type, which picks a reader for each file; listed first.
    static constexpr const char* AUTO_TYPE = "AutoType";

    // An empty registry.
    FileReader() = default;
    // Registers the readers in that order (the built-in ones come from builtin_readers()).
    explicit FileReader(const std::vector<ReaderFactory>& readers);

    // Readers unsupported on this system are left out. A type registered again keeps its
    // place and gets the new factory.
    void register_reader(ReaderFactory factory);
    // AutoType first, then every other registered type in registration order.
    std::vector<std::string> get_support_project_types() const;
    // The registered factories in registration order.
    const std::vector<ReaderFactory>& reader_factories() const { return factories_; }

    // Reads an input with the reader of the type, or loads a cache for LIRANE_CACHE; null
    // for a type nobody registered. The rule string is split at every "," (pieces are not
    // trimmed). Reading errors go to the caller.
    CacheProjectPtr read_files(const std::string& project_type,
                               const std::filesystem::path& input_path,
                               const std::string& exclude_rules) const;
    // Loads the first "LiraneCacheData*.json" of the folder; null when there is none.
    CacheProjectPtr read_cache_files(const std::filesystem::path& folder) const;

private:
    const ReaderFactory* find(const std::string& project_type) const;

    std::vector<ReaderFactory> factories_;
};

} // namespace lirane
