#pragma once

#include "ModuleFolders/Formats/FileFormat.h"

namespace lirane::formats {

// Translator++ spreadsheets: one row per text, the source in column A, the translation in B.
FileFormat tpp();

} // namespace lirane::formats
