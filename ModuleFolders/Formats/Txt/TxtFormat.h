#pragma once

#include "ModuleFolders/Formats/FileFormat.h"

namespace lirane::formats {

// Plain text: read line by line; a translated and a bilingual copy.
FileFormat txt();

} // namespace lirane::formats
