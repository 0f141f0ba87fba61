/*
 * Binds MToolReader and MToolWriter into one FileFormat, so both directions are registered
 * together.
 */
#include "ModuleFolders/Formats/Mtool/MtoolFormat.h"

#include "ModuleFolders/Formats/Mtool/MToolReader.h"
#include "ModuleFolders/Formats/Mtool/MToolWriter.h"

namespace lirane::formats {

FileFormat mtool() {
    return file_format<MToolReader, MToolWriter>({}, {"游戏", "MTool"});
}

} // namespace lirane::formats
