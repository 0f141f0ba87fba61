/*
 * Joins the LRC reader and writer into one format with default output naming, badged under "字幕".
 */
#include "ModuleFolders/Formats/Lrc/LrcFormat.h"

#include "ModuleFolders/Formats/Lrc/LrcReader.h"
#include "ModuleFolders/Formats/Lrc/LrcWriter.h"

namespace lirane::formats {

FileFormat lrc() {
    return file_format<LrcReader, LrcWriter>({}, {"字幕", "Lrc"});
}

} // namespace lirane::formats
