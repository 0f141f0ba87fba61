#pragma once

#include "ModuleFolders/Formats/FileFormat.h"

namespace lirane::formats {

// Advanced SubStation Alpha scripts: a translated copy; the writer can also write a bilingual
// one, which the default output naming leaves off.
FileFormat ass();

} // namespace lirane::formats
