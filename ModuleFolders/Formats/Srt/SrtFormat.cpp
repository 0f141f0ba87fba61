/*
 * Ties SrtReader and SrtWriter into one format and names the folder that receives its bilingual
 * copies.
 */
#include "ModuleFolders/Formats/Srt/SrtFormat.h"

#include "ModuleFolders/Formats/Srt/SrtReader.h"
#include "ModuleFolders/Formats/Srt/SrtWriter.h"

namespace lirane::formats {

FileFormat srt() {
    return file_format<SrtReader, SrtWriter>({.bilingual_folder = "bilingual_srt"},
                                             {"字幕", "Srt"});
}

} // namespace lirane::formats
