#pragma once

#include "ModuleFolders/Formats/FileFormat.h"

namespace lirane::formats {

// SubStation Alpha v4 scripts: a translated copy, and a bilingual one that the default output
// naming leaves off, as for Advanced SubStation Alpha.
FileFormat ssa();

} // namespace lirane::formats
