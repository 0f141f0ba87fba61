/*
 * Feeds fuzzed bytes through the i18next reader and writer, requiring output that parses as JSON.
 */
#include "ModuleFolders/Formats/I18next/I18nextReader.h"
#include "ModuleFolders/Formats/I18next/I18nextWriter.h"

#include "ReaderFuzz.h"

LIRANE_FUZZ_READER(lirane::I18nextReader, lirane::I18nextWriter, lirane::fuzz::is_json)
