#pragma once

#include "ModuleFolders/ChunkPipeline/ChunkRecipe.h"
#include "ModuleFolders/TaskConfig/TaskSettings.h"

#include <memory>

namespace lirane {

// The recipe of a task's mode, as its platform wants it: translation (with the prompt and
// placeholders of the platform's protocol) or polishing (of the translations or the sources).
// A task's rounds and the rows of a table job take the same one.
std::unique_ptr<ChunkRecipe> make_task_recipe(const TaskSettings& settings);

} // namespace lirane
