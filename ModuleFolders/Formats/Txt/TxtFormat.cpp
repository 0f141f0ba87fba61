/*
 * Pairs TxtReader with TxtWriter as one file format and names "bilingual_txt" as the folder for
 * bilingual copies.
 */
#include "ModuleFolders/Formats/Txt/TxtFormat.h"

#include "ModuleFolders/Formats/Txt/TxtReader.h"
#include "ModuleFolders/Formats/Txt/TxtWriter.h"

namespace lirane::formats {

FileFormat txt() {
    return file_format<TxtReader, TxtWriter>({.bilingual_folder = "bilingual_txt"},
                                             {"书籍", "TXT"});
}

} // namespace lirane::formats
