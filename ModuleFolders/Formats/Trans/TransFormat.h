#pragma once

#include "ModuleFolders/Formats/FileFormat.h"

namespace lirane::formats {

// Translator++ project files: rows of game text grouped by the game file they come from.
FileFormat trans();

} // namespace lirane::formats
