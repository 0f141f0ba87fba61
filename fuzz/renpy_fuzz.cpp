#include "ModuleFolders/Formats/Renpy/RenpyReader.h"
#include "ModuleFolders/Formats/Renpy/RenpyWriter.h"
#include "ModuleFolders/Formats/Txt/TxtReader.h"

#include "ReaderFuzz.h"

namespace {

// Only quoted texts change, and none of them can hold a line break: the script keeps its lines.
bool keeps_lines(std::string_view source, const std::string&, const std::string& output) {
    return lirane::TxtReader::split_lines(source).size() ==
           lirane::TxtReader::split_lines(output).size();
}

} // namespace

LIRANE_FUZZ_READER(lirane::RenpyReader, lirane::RenpyWriter, keeps_lines)
