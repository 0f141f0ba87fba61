#pragma once

#include "ModuleFolders/FileReader/BaseSourceReader.h"

#include <vector>

namespace lirane {

// Fails when two readers recognise files the same way (the same extension, tested by the
// same extension and content tests): the automatic type could not tell their files apart.
// The message lists each group of such readers by project type, one group a line.
void verify_reader_factories(const std::vector<ReaderFactory>& factories);

} // namespace lirane
