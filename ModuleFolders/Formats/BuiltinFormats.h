#pragma once

#include "ModuleFolders/Formats/FileFormat.h"

#include <vector>

namespace lirane {

// The formats built into the program, in the order the start page lists them and the
// automatic type tries them (the order of the list in Formats/CMakeLists.txt), then the
// automatic type over all of them. Fails when two of them would claim the same files.
const std::vector<FileFormat>& builtin_formats();

// Their readers and writers, in that order, for FileReader and FileOutputer.
std::vector<ReaderFactory> builtin_readers();
std::vector<WriterFactory> builtin_writers();

} // namespace lirane
