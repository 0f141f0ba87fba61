#pragma once

#include "ModuleFolders/Formats/FileFormat.h"

namespace lirane::formats {

// GNU gettext PO catalogues: every entry translated anew, all its metadata kept.
FileFormat po();

} // namespace lirane::formats
