#pragma once

#include "ModuleFolders/Cache/CacheProject.h"
#include "ModuleFolders/FileOutputer/BaseTranslationWriter.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace lirane {

// Writes every file of a project through one writer, for each output kind the writer
// supports, mirroring the input's folders under the output folders.
class DirectoryWriter {
public:
    using MakeWriter = std::function<std::unique_ptr<BaseTranslationWriter>()>;

    explicit DirectoryWriter(MakeWriter make_writer);

    // A writer error ends the write (the remaining files are not written) and goes to the
    // caller, after the writer's lifetime has ended.
    void write_translation_directory(
        const CacheProject& project, const std::filesystem::path& source_folder,
        const std::optional<std::filesystem::path>& output_folder = std::nullopt);

    // "sub/a.txt" + "_x" gives "sub/a_x.txt": the suffix goes before the last "." of the
    // whole text, or at its end when there is none.
    static std::string with_file_suffix(const std::string& relative_path,
                                        const std::string& suffix);

private:
    MakeWriter make_writer_;
};

} // namespace lirane
