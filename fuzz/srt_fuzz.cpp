/*
 * Feeds fuzzed bytes through the SRT reader and writer, expecting UTF-8 sources back unchanged.
 */
#include "ModuleFolders/Formats/Srt/SrtReader.h"
#include "ModuleFolders/Formats/Srt/SrtWriter.h"

#include "ReaderFuzz.h"

LIRANE_FUZZ_READER(lirane::SrtReader, lirane::SrtWriter, lirane::fuzz::is_unchanged)
