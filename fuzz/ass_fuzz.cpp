/*
 * Feeds fuzzed bytes through the ASS reader and writer, expecting UTF-8 sources back unchanged.
 */
#include "ModuleFolders/Formats/Ass/AssReader.h"
#include "ModuleFolders/Formats/Ass/AssWriter.h"

#include "ReaderFuzz.h"

LIRANE_FUZZ_READER(lirane::AssReader, lirane::AssWriter, lirane::fuzz::is_unchanged)
