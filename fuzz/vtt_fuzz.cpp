/*
 * Feeds fuzzed bytes through the VTT reader and writer, expecting UTF-8 sources back unchanged.
 */
#include "ModuleFolders/Formats/Vtt/VttReader.h"
#include "ModuleFolders/Formats/Vtt/VttWriter.h"

#include "ReaderFuzz.h"

LIRANE_FUZZ_READER(lirane::VttReader, lirane::VttWriter, lirane::fuzz::is_unchanged)
