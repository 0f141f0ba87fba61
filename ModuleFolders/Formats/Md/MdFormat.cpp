/*
 * Joins the Markdown reader and writer into one format with default output naming, badged under
 * "文档".
 */
#include "ModuleFolders/Formats/Md/MdFormat.h"

#include "ModuleFolders/Formats/Md/MdReader.h"
#include "ModuleFolders/Formats/Md/MdWriter.h"

namespace lirane::formats {

FileFormat md() {
    return file_format<MdReader, MdWriter>({}, {"文档", "MD"});
}

} // namespace lirane::formats
