/*
 * Prepares polishing requests and reads their answers. prepare() runs the text processor, builds
 * the prompt and keeps the texts to be polished in the chunk; check() then needs that same chunk
 * to extract, check and restore the answer. Both are const and keep nothing between calls.
 */
#include "ModuleFolders/ChunkPipeline/PolishingRecipe.h"

#include "ModuleFolders/PromptBuilder/PromptBuilderPolishing.h"
#include "ModuleFolders/ResponseChecker/ResponseChecker.h"
#include "ModuleFolders/ResponseExtractor/ResponseExtractor.h"

namespace lirane {

PolishingRecipe::PolishingRecipe(const Json& settings, bool polishes_translation)
    : prompt_settings_(PromptSettings::from(settings)),
      checks_(ResponseCheckSwitches::from(settings)), polishes_translation_(polishes_translation),
      text_processor_(settings) {}

PreparedChunk PolishingRecipe::prepare(const ChunkInput& input) const {
    PreparedChunk chunk;
    const auto sources = text_processor_.replace_all(input.sources);
    // When the source texts are polished, input.translations is not read and the prompt gets an
    // empty object.
    const auto translations =
        polishes_translation_ ? text_processor_.replace_all(input.translations) : Json::object();
    chunk.prompt = PromptBuilderPolishing::generate_prompt(prompt_settings_, sources, translations,
                                                           input.previous);
    // check() extracts and checks the answer against these texts, so they must be the ones being
    // polished.
    chunk.texts = polishes_translation_ ? translations : sources;
    return chunk;
}

CheckedAnswer PolishingRecipe::check(const ChunkInput&, const PreparedChunk& chunk,
                                     const std::string& answer) const {
    CheckedAnswer checked;
    const auto extracted = ResponseExtractor::text_extraction(chunk.texts, answer);
    std::tie(checked.passed, checked.error) =
        ResponseChecker::check_polish_response_content(checks_, answer, extracted, chunk.texts);
    checked.lines = ResponseExtractor::remove_numbered_prefix(extracted);
    // After a failed check the lines are still returned, but restored stays an empty object.
    if (checked.passed) {
        checked.restored = text_processor_.restore_all(checked.lines);
    }
    return checked;
}

} // namespace lirane
