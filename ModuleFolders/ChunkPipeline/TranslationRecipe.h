#pragma once

#include "Base/VendorTraits.h"
#include "ModuleFolders/ChunkPipeline/ChunkRecipe.h"
#include "ModuleFolders/PromptBuilder/PromptSettings.h"
#include "ModuleFolders/ResponseChecker/ResponseChecker.h"
#include "ModuleFolders/TextProcessor/TextProcessor.h"

#include <memory>

namespace lirane {

// Translation: the texts' codes are protected and the replacement rules applied, the prompt
// is the one the platform's protocol wants, the answer passes the translation checks and is
// restored. The same for a task's chunks and for rows translated from a file table.
class TranslationRecipe : public ChunkRecipe {
public:
    // Reads what it needs of the task's settings once. Building the text processor compiles
    // every code pattern, so one serves every chunk.
    TranslationRecipe(const Json& settings, PromptFlavour flavour, PlaceholderStyle style);

    PreparedChunk prepare(const ChunkInput& input) const override;
    CheckedAnswer check(const ChunkInput& input, const PreparedChunk& chunk,
                        const std::string& answer) const override;

private:
    PromptSettings prompt_settings_;
    ResponseCheckSwitches checks_;
    PromptFlavour flavour_;
    std::shared_ptr<const TextProcessor> text_processor_;
};

} // namespace lirane
