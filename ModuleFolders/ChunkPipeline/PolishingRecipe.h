#pragma once

#include "ModuleFolders/ChunkPipeline/ChunkRecipe.h"
#include "ModuleFolders/PromptBuilder/PromptSettings.h"
#include "ModuleFolders/ResponseChecker/ResponseChecker.h"
#include "ModuleFolders/TextProcessor/PolishTextProcessor.h"

namespace lirane {

// Polishing: of the translations, shown with their sources ("translated_text_polish"), or of
// the source texts themselves ("source_text_polish"). The replacement tables apply before and
// after the request; the answer passes the polishing checks. The same for a task's chunks and
// for rows polished from a file table.
class PolishingRecipe : public ChunkRecipe {
public:
    // Reads what it needs of the task's settings once.
    PolishingRecipe(const Json& settings, bool polishes_translation);

    PreparedChunk prepare(const ChunkInput& input) const override;
    CheckedAnswer check(const ChunkInput& input, const PreparedChunk& chunk,
                        const std::string& answer) const override;

private:
    PromptSettings prompt_settings_;
    ResponseCheckSwitches checks_;
    bool polishes_translation_;
    PolishTextProcessor text_processor_;
};

} // namespace lirane
