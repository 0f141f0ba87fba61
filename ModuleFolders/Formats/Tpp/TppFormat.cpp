#include "ModuleFolders/Formats/Tpp/TppFormat.h"

#include "ModuleFolders/Formats/Tpp/TPPReader.h"
#include "ModuleFolders/Formats/Tpp/TPPWriter.h"

namespace lirane::formats {

FileFormat tpp() {
    // The tool takes a sheet back only under its own name.
    return file_format<TPPReader, TPPWriter>(
        {.bilingual_folder = std::nullopt, .keeps_source_names = true}, {"游戏", "RPGmaker"});
}

} // namespace lirane::formats
