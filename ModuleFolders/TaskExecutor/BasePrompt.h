#pragma once

#include "Base/TaskType.h"
#include "ModuleFolders/TaskConfig/TaskSettings.h"

#include <string>

namespace lirane {

// The base prompt a task works with, for its log: the local or Sakura builder's for those
// platforms, a built-in template when one is selected, else the user's own prompt text.
std::string base_prompt_of_task(const TaskSettings& task);

} // namespace lirane
