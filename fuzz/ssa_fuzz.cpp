/*
 * Feeds fuzzed bytes through the SSA reader and writer, expecting UTF-8 sources back unchanged.
 */
#include "ModuleFolders/Formats/Ssa/SsaReader.h"
#include "ModuleFolders/Formats/Ssa/SsaWriter.h"

#include "ReaderFuzz.h"

LIRANE_FUZZ_READER(lirane::SsaReader, lirane::SsaWriter, lirane::fuzz::is_unchanged)
