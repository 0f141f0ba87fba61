/*
 * Feeds fuzzed bytes through the VNT reader and writer, requiring output that parses as JSON.
 */
#include "ModuleFolders/Formats/Vnt/VntReader.h"
#include "ModuleFolders/Formats/Vnt/VntWriter.h"

#include "ReaderFuzz.h"

LIRANE_FUZZ_READER(lirane::VntReader, lirane::VntWriter, lirane::fuzz::is_json)
