#pragma once

#include "ModuleFolders/Formats/FileFormat.h"

namespace lirane::formats {

// Word documents: the formatted stretches of text of the main document part; a translated
// copy only.
FileFormat docx();

} // namespace lirane::formats
