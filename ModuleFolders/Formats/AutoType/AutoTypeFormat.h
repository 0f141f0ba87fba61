#pragma once

#include "ModuleFolders/Formats/FileFormat.h"

#include <vector>

namespace lirane::formats {

// The automatic type over those formats: it reads a folder that mixes them and writes each
// file back in its own format. Registered after every other format; it fails when two of
// them would claim the same files.
FileFormat autotype(const std::vector<FileFormat>& formats);

} // namespace lirane::formats
