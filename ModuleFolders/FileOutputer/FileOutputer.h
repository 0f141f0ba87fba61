#pragma once

#include "Base/Base.h"
#include "ModuleFolders/Cache/CacheProject.h"
#include "ModuleFolders/FileOutputer/BaseTranslationWriter.h"
#include "ModuleFolders/FileOutputer/OutputSettings.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lirane {

// The entry point of writing: a registry of writers, one per project type, and the write of
// a whole project into an output folder.
class FileOutputer : public Base {
public:
    // An empty registry.
    FileOutputer() = default;
    // Registers the writers in that order (the built-in ones come from builtin_writers()).
    explicit FileOutputer(const std::vector<WriterFactory>& writers);

    // Writers unsupported on this system are left out; a type registered again keeps its
    // place and gets the new factory.
    void register_writer(WriterFactory factory);
    const std::vector<WriterFactory>& writer_factories() const { return factories_; }

    // Writes every file of the project with the writer of the project's type (nothing when
    // none is registered). Writer errors go to the caller.
    void output_translated_content(const CacheProject& project,
                                   const std::filesystem::path& output_path,
                                   const std::filesystem::path& input_path,
                                   const OutputSettings& settings) const;

    // The output settings of a format with that naming under that output folder, input and
    // settings.
    static OutputConfig output_config_for(const OutputNaming& naming,
                                          const std::filesystem::path& output_path,
                                          const std::filesystem::path& input_path,
                                          const OutputSettings& settings);

private:
    const WriterFactory* find(const std::string& project_type) const;

    std::vector<WriterFactory> factories_;
};

} // namespace lirane
