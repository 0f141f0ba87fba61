#pragma once

#include "ModuleFolders/Formats/FileFormat.h"

namespace lirane::formats {

// LRC lyrics: a translated copy.
FileFormat lrc();

} // namespace lirane::formats
