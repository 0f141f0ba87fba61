#pragma once

#include "ModuleFolders/Formats/FileFormat.h"

namespace lirane::formats {

// Ren'Py translation scripts: translated in place, under the source's own names.
FileFormat renpy();

} // namespace lirane::formats
