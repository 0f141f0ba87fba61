/*
 * Joins the i18next reader and writer into one format with default output naming, badged under
 * "数据文件".
 */
#include "ModuleFolders/Formats/I18next/I18nextFormat.h"

#include "ModuleFolders/Formats/I18next/I18nextReader.h"
#include "ModuleFolders/Formats/I18next/I18nextWriter.h"

namespace lirane::formats {

FileFormat i18next() {
    return file_format<I18nextReader, I18nextWriter>({}, {"数据文件", "I18Next"});
}

} // namespace lirane::formats
