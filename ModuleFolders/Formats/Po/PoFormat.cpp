/*
 * Joins the catalogue reader and writer into the one format value callers receive.
 */
#include "ModuleFolders/Formats/Po/PoFormat.h"

#include "ModuleFolders/Formats/Po/PoReader.h"
#include "ModuleFolders/Formats/Po/PoWriter.h"

namespace lirane::formats {

FileFormat po() {
    return file_format<PoReader, PoWriter>({}, {"数据文件", "Po"});
}

} // namespace lirane::formats
