/*
 * Round-trips fuzzed DOCX archives, requiring the written archive to keep the source's entry
 * names.
 */
#include "ModuleFolders/Formats/Docx/DocxReader.h"
#include "ModuleFolders/Formats/Docx/DocxWriter.h"

#include "ArchiveCheck.h"
#include "ReaderFuzz.h"

LIRANE_FUZZ_READER(lirane::DocxReader, lirane::DocxWriter, lirane::fuzz::has_source_entries)
