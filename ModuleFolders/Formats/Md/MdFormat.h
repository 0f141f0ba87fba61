#pragma once

#include "ModuleFolders/Formats/FileFormat.h"

namespace lirane::formats {

// Markdown: read and written as plain text; a translated copy only.
FileFormat md();

} // namespace lirane::formats
