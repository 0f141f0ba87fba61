#pragma once

#include "ModuleFolders/Formats/FileFormat.h"

namespace lirane::formats {

// SubRip subtitles: a translated copy and a bilingual one in "bilingual_srt".
FileFormat srt();

} // namespace lirane::formats
