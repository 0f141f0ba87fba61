/*
 * Turns a chunk's source texts into a prompt, and later the model's answer into finished lines.
 * prepare() runs the texts through the text processor and keeps its records in the chunk. check()
 * needs that same chunk, because the answer is compared with the processed texts and restored from
 * those records. Both methods are const and leave nothing behind in the recipe between calls.
 */
#include "ModuleFolders/ChunkPipeline/TranslationRecipe.h"

#include "ModuleFolders/PromptBuilder/PromptBuilder.h"
#include "ModuleFolders/PromptBuilder/PromptBuilderLocal.h"
#include "ModuleFolders/PromptBuilder/PromptBuilderSakura.h"
#include "ModuleFolders/ResponseChecker/ResponseChecker.h"
#include "ModuleFolders/ResponseExtractor/ResponseExtractor.h"

namespace lirane {

TranslationRecipe::TranslationRecipe(const Json& settings, PromptFlavour flavour,
                                     PlaceholderStyle style)
    : prompt_settings_(PromptSettings::from(settings)),
      checks_(ResponseCheckSwitches::from(settings)), flavour_(flavour),
      text_processor_(
          std::make_shared<const TextProcessor>(settings, TextProcessor::REGEX_FILE, style)) {}

PreparedChunk TranslationRecipe::prepare(const ChunkInput& input) const {
    PreparedChunk chunk;
    auto prepared = text_processor_->replace_all(input.source_language, input.sources);
    chunk.texts = std::move(prepared.texts);
    chunk.records = std::move(prepared.records);
    // Each builder gets the processed texts, not input.sources, so the prompt shows the same lines
    // that check() later compares the answer with.
    switch (flavour_) {
    case PromptFlavour::SAKURA:
        chunk.prompt = PromptBuilderSakura::generate_prompt_sakura(
            prompt_settings_, chunk.texts, input.previous, input.source_language);
        break;
    case PromptFlavour::LOCAL:
        chunk.prompt = PromptBuilderLocal::generate_prompt_LocalLLM(
            prompt_settings_, chunk.texts, input.previous, input.source_language);
        break;
    case PromptFlavour::STANDARD:
        chunk.prompt = PromptBuilder::generate_prompt(prompt_settings_, chunk.texts, input.previous,
                                                      input.source_language);
        break;
    }
    return chunk;
}

CheckedAnswer TranslationRecipe::check(const ChunkInput& input, const PreparedChunk& chunk,
                                       const std::string& answer) const {
    CheckedAnswer checked;
    const auto extracted = ResponseExtractor::text_extraction(chunk.texts, answer);
    std::tie(checked.passed, checked.error) =
        ResponseChecker::check_response_content(checks_, chunk.records.placeholder_order, answer,
                                                extracted, chunk.texts, input.source_language);
    // The check above gets the extracted lines before their number prefixes are removed; the
    // stripped ones are what the caller sees and what is restored.
    checked.lines = ResponseExtractor::remove_numbered_prefix(extracted);
    // A failed answer still returns its lines and error, but nothing is restored from it.
    if (checked.passed) {
        checked.restored = text_processor_->restore_all(checked.lines, chunk.records);
    }
    return checked;
}

} // namespace lirane
