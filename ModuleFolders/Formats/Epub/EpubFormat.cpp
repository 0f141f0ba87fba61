/*
 * Binds the EPUB reader and writer into one format description.
 */
#include "ModuleFolders/Formats/Epub/EpubFormat.h"

#include "ModuleFolders/Formats/Epub/EpubReader.h"
#include "ModuleFolders/Formats/Epub/EpubWriter.h"

namespace lirane::formats {

// Only the bilingual folder is set here; any other field of that settings aggregate keeps its
// default.
FileFormat epub() {
    return file_format<EpubReader, EpubWriter>({.bilingual_folder = "bilingual_epub"},
                                               {"书籍", "Epub"});
}

} // namespace lirane::formats
