#pragma once

#include "ModuleFolders/Formats/FileFormat.h"

namespace lirane::formats {

// MTool text tables: one JSON object mapping each text to its translation.
FileFormat mtool();

} // namespace lirane::formats
