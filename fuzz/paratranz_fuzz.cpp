/*
 * Feeds fuzzed bytes through the Paratranz reader and writer, requiring output that parses as
 * JSON.
 */
#include "ModuleFolders/Formats/Paratranz/ParatranzReader.h"
#include "ModuleFolders/Formats/Paratranz/ParatranzWriter.h"

#include "ReaderFuzz.h"

LIRANE_FUZZ_READER(lirane::ParatranzReader, lirane::ParatranzWriter, lirane::fuzz::is_json)
