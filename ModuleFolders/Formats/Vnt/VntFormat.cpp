/*
 * Registers the VNT reader and writer together as one format, under the game labels.
 */
#include "ModuleFolders/Formats/Vnt/VntFormat.h"

#include "ModuleFolders/Formats/Vnt/VntReader.h"
#include "ModuleFolders/Formats/Vnt/VntWriter.h"

namespace lirane::formats {

FileFormat vnt() {
    return file_format<VntReader, VntWriter>({}, {"游戏", "VNText"});
}

} // namespace lirane::formats
