/*
 * Registers the WebVTT reader and writer together as one format, under subtitle labels.
 */
#include "ModuleFolders/Formats/Vtt/VttFormat.h"

#include "ModuleFolders/Formats/Vtt/VttReader.h"
#include "ModuleFolders/Formats/Vtt/VttWriter.h"

namespace lirane::formats {

FileFormat vtt() {
    return file_format<VttReader, VttWriter>({}, {"字幕", "Vtt"});
}

} // namespace lirane::formats
