#include "ModuleFolders/ChunkPipeline/ChunkPipeline.h"

#include "Base/StringUtil.h"
#include "ModuleFolders/Cache/TokenCountMemo.h"

namespace lirane {

ChunkPipeline::ChunkPipeline(const ChunkRecipe& recipe, RequestChannel& channel)
    : recipe_(recipe), channel_(channel) {}

std::size_t ChunkPipeline::estimate_tokens(const PromptParts& prompt) {
    // Every chunk of a round usually has the same system prompt (only the glossary,
    // exclusion and character blocks its texts select make it differ), so its count is
    // looked up rather than encoded again for each chunk.
    return RequestLimiter::num_tokens_from_messages(prompt.messages) +
           memoised_token_count(prompt.system);
}

ChunkOutcome ChunkPipeline::run(const ChunkInput& input) const {
    ChunkOutcome outcome;
    if (channel_.stop_requested()) {
        return outcome; // nothing will be sent, so nothing is built
    }
    outcome.chunk = recipe_.prepare(input);
    outcome.estimated_tokens = estimate_tokens(outcome.chunk.prompt);
    const auto start = std::chrono::steady_clock::now();
    auto result = channel_.send(outcome.chunk.prompt, outcome.estimated_tokens);
    if (!result) {
        return outcome;
    }
    outcome.result = std::move(*result);
    outcome.elapsed = std::chrono::steady_clock::now() - start;
    if (outcome.result.skip) {
        outcome.status = ChunkStatus::REQUEST_FAILED;
        return outcome;
    }
    const auto& answer = outcome.result.response_content;
    if (!answer || is_blank(*answer)) {
        outcome.status = ChunkStatus::EMPTY_ANSWER;
        return outcome;
    }
    outcome.answer = recipe_.check(input, outcome.chunk, *answer);
    outcome.elapsed = std::chrono::steady_clock::now() - start;
    outcome.status = outcome.answer.passed ? ChunkStatus::PASSED : ChunkStatus::CHECK_FAILED;
    return outcome;
}

} // namespace lirane
