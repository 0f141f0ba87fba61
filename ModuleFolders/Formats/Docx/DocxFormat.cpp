/*
 * Pairs DocxReader with DocxWriter in one FileFormat; the parsing and writing live in those
 * classes.
 */
#include "ModuleFolders/Formats/Docx/DocxFormat.h"

#include "ModuleFolders/Formats/Docx/DocxReader.h"
#include "ModuleFolders/Formats/Docx/DocxWriter.h"

namespace lirane::formats {

FileFormat docx() {
    return file_format<DocxReader, DocxWriter>({}, {"文档", "Docx"});
}

} // namespace lirane::formats
