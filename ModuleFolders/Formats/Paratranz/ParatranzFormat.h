#pragma once

#include "ModuleFolders/Formats/FileFormat.h"

namespace lirane::formats {

// Paratranz string lists: a JSON list of entries with key, original, translation and context.
FileFormat paratranz();

} // namespace lirane::formats
