/*
 * Joins the SSA reader and writer into one format entry with empty options.
 */
#include "ModuleFolders/Formats/Ssa/SsaFormat.h"

#include "ModuleFolders/Formats/Ssa/SsaReader.h"
#include "ModuleFolders/Formats/Ssa/SsaWriter.h"

namespace lirane::formats {

FileFormat ssa() {
    return file_format<SsaReader, SsaWriter>({});
}

} // namespace lirane::formats
