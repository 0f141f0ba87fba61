/*
 * Feeds fuzzed bytes through the MTool reader and writer, requiring output that parses as JSON.
 */
#include "ModuleFolders/Formats/Mtool/MToolReader.h"
#include "ModuleFolders/Formats/Mtool/MToolWriter.h"

#include "ReaderFuzz.h"

LIRANE_FUZZ_READER(lirane::MToolReader, lirane::MToolWriter, lirane::fuzz::is_json)
