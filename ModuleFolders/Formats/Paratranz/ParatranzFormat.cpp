/*
 * Binds ParatranzReader and ParatranzWriter into one FileFormat, so both directions are described
 * in one place.
 */
#include "ModuleFolders/Formats/Paratranz/ParatranzFormat.h"

#include "ModuleFolders/Formats/Paratranz/ParatranzReader.h"
#include "ModuleFolders/Formats/Paratranz/ParatranzWriter.h"

namespace lirane::formats {

FileFormat paratranz() {
    return file_format<ParatranzReader, ParatranzWriter>({}, {"数据文件", "ParaTranz"});
}

} // namespace lirane::formats
