#pragma once

#include "ModuleFolders/Formats/FileFormat.h"

namespace lirane::formats {

// EPUB books: text blocks of the XHTML content documents; a translated and a bilingual copy
// of the book.
FileFormat epub();

} // namespace lirane::formats
