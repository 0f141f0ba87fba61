#pragma once

#include "ModuleFolders/Formats/FileFormat.h"

namespace lirane::formats {

// VNT dialogue lists: a JSON list of visual-novel messages with their speakers.
FileFormat vnt();

} // namespace lirane::formats
