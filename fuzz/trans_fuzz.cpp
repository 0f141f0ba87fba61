/*
 * Feeds fuzzed bytes through the Trans reader and writer, requiring output that parses as JSON.
 */
#include "ModuleFolders/Formats/Trans/TransReader.h"
#include "ModuleFolders/Formats/Trans/TransWriter.h"

#include "ReaderFuzz.h"

LIRANE_FUZZ_READER(lirane::TransReader, lirane::TransWriter, lirane::fuzz::is_json)
