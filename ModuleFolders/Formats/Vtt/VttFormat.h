#pragma once

#include "ModuleFolders/Formats/FileFormat.h"

namespace lirane::formats {

// WebVTT subtitles: a translated copy.
FileFormat vtt();

} // namespace lirane::formats
