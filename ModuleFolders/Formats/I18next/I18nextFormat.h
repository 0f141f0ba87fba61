#pragma once

#include "ModuleFolders/Formats/FileFormat.h"

namespace lirane::formats {

// i18next resource files: nested JSON objects whose leaves are the texts.
FileFormat i18next();

} // namespace lirane::formats
