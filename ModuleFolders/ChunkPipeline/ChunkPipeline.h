#pragma once

#include "ModuleFolders/ChunkPipeline/ChunkRecipe.h"
#include "ModuleFolders/ChunkPipeline/RequestChannel.h"

#include <chrono>

namespace lirane {

enum class ChunkStatus {
    GAVE_UP,        // nothing was sent: a stop, or no admission within the request time-out
    REQUEST_FAILED, // the requester reported a failure (it has logged why)
    EMPTY_ANSWER,   // the platform answered with nothing
    CHECK_FAILED,   // the answer did not pass the checks
    PASSED,
};

struct ChunkOutcome {
    ChunkStatus status = ChunkStatus::GAVE_UP;
    PreparedChunk chunk;
    CheckedAnswer answer;
    RequestResult result;
    std::size_t estimated_tokens = 0; // the prompt's size as the limiter counted it
    std::chrono::steady_clock::duration elapsed{};

    long long prompt_tokens() const {
        return result.prompt_tokens > 0 ? result.prompt_tokens
                                        : static_cast<long long>(estimated_tokens);
    }
};

// The one way every kind of chunk work goes: texts → text processor → prompt → limiter →
// request → extract → check → restore. The recipe says what differs; what the caller does
// with the outcome (write items, update a table, fill a glossary) is its own.
class ChunkPipeline {
public:
    ChunkPipeline(const ChunkRecipe& recipe, RequestChannel& channel);

    // Never throws for a failed request or answer; those are outcomes.
    ChunkOutcome run(const ChunkInput& input) const;

    // The limiter's estimate of a prompt: its messages and its system text, in tokens.
    static std::size_t estimate_tokens(const PromptParts& prompt);

private:
    const ChunkRecipe& recipe_;
    RequestChannel& channel_;
};

} // namespace lirane
