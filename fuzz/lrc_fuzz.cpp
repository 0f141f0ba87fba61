/*
 * Feeds fuzzed bytes through the LRC reader and writer, expecting UTF-8 sources back unchanged.
 */
#include "ModuleFolders/Formats/Lrc/LrcReader.h"
#include "ModuleFolders/Formats/Lrc/LrcWriter.h"

#include "ReaderFuzz.h"

LIRANE_FUZZ_READER(lirane::LrcReader, lirane::LrcWriter, lirane::fuzz::is_unchanged)
