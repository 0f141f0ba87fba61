#pragma once

#include "ModuleFolders/Cache/CacheProject.h"

namespace lirane {

// Builds a project from the old cache format: a list whose first element is the project
// header and whose further elements are item records that carry their file's path.
CacheProjectPtr migrate_old_cache(const Json& list, const std::string& source_name);

} // namespace lirane
