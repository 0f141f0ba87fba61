#include "ModuleFolders/Formats/Trans/TransFormat.h"

#include "ModuleFolders/Formats/Trans/TransReader.h"
#include "ModuleFolders/Formats/Trans/TransWriter.h"

namespace lirane::formats {

FileFormat trans() {
    // The tool takes the project back only under its own name.
    return file_format<TransReader, TransWriter>(
        {.bilingual_folder = std::nullopt, .keeps_source_names = true}, {"工程文件", ".trans"});
}

} // namespace lirane::formats
