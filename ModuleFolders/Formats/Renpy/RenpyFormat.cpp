/*
 * Ties RenpyReader and RenpyWriter into one format without a bilingual folder, matching the
 * writer, which produces only translated copies.
 */
#include "ModuleFolders/Formats/Renpy/RenpyFormat.h"

#include "ModuleFolders/Formats/Renpy/RenpyReader.h"
#include "ModuleFolders/Formats/Renpy/RenpyWriter.h"

namespace lirane::formats {

FileFormat renpy() {
    return file_format<RenpyReader, RenpyWriter>(
        {.bilingual_folder = std::nullopt, .keeps_source_names = true}, {"游戏", "Renpy"});
}

} // namespace lirane::formats
