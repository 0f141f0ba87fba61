/*
 * Chooses a recipe by the task's mode: POLISH gives the polishing recipe, every other mode the
 * translation one. The vendor is dereferenced only for translation, where it must be set.
 */
#include "ModuleFolders/ChunkPipeline/TaskRecipe.h"

#include "ModuleFolders/ChunkPipeline/PolishingRecipe.h"
#include "ModuleFolders/ChunkPipeline/TranslationRecipe.h"

namespace lirane {

std::unique_ptr<ChunkRecipe> make_task_recipe(const TaskSettings& settings) {
    if (settings.mode == TaskType::POLISH) {
        return std::make_unique<PolishingRecipe>(settings.all, settings.polishes_translation);
    }
    const auto& vendor = *settings.platform.vendor;
    return std::make_unique<TranslationRecipe>(settings.all, vendor.prompt_flavour,
                                               vendor.placeholder_style);
}

} // namespace lirane
