/*
 * Joins the reader and the writer for these scripts into one format entry.
 */
#include "ModuleFolders/Formats/Ass/AssFormat.h"

#include "ModuleFolders/Formats/Ass/AssReader.h"
#include "ModuleFolders/Formats/Ass/AssWriter.h"

namespace lirane::formats {

FileFormat ass() {
    return file_format<AssReader, AssWriter>({}, {"字幕", "Ass"});
}

} // namespace lirane::formats
