/*
 * Round-trips fuzzed EPUB archives, requiring the source's entry names with "mimetype" moved to
 * the front.
 */
#include "ModuleFolders/Formats/Epub/EpubReader.h"
#include "ModuleFolders/Formats/Epub/EpubWriter.h"

#include "ArchiveCheck.h"
#include "ReaderFuzz.h"

LIRANE_FUZZ_READER(lirane::EpubReader, lirane::EpubWriter, lirane::fuzz::has_source_entries)
