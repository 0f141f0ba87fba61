#include "ModuleFolders/Formats/Vtt/VttFormat.h"

#include "ModuleFolders/Formats/Vtt/VttReader.h"
#include "ModuleFolders/Formats/Vtt/VttWriter.h"

namespace lirane::formats {

FileFormat vtt() {
    return file_format<VttReader, VttWriter>({});
}

} // namespace lirane::formats
