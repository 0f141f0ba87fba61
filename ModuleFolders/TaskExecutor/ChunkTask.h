#pragma once

#include "Base/Json.h"
#include "ModuleFolders/Cache/CacheItem.h"
#include "ModuleFolders/ChunkPipeline/ChunkPipeline.h"
#include "ModuleFolders/TaskConfig/TaskSettings.h"

#include <string>
#include <vector>

namespace lirane {

// One chunk of a task's round: its items go through the chunk pipeline, a passed answer goes
// into the items, and the request and answer are printed as a table in the log.
//
// Result map: empty when the unit gave up before sending (stop requested, or the limiter did
// not admit it within the request time-out); otherwise check_result, row_count, prompt_tokens
// and completion_tokens.
class ChunkTask {
public:
    ChunkTask(const TaskSettings& settings, const ChunkPipeline& pipeline);
    virtual ~ChunkTask() = default;

    void set_items(std::vector<CacheItemPtr> items) { items_ = std::move(items); }
    void set_previous_items(std::vector<CacheItemPtr> items);

    const std::vector<CacheItemPtr>& items() const { return items_; }
    const ChunkInput& input() const { return input_; }

    // On a pool worker: prepares the texts, builds the prompt (the costly part of a unit, so
    // the workers share it), sends, checks, stores and returns the result map.
    Json start();

protected:
    // Writes a passed answer's texts into the items.
    virtual void store(const Json& texts) = 0;
    // The chunk's source texts keyed "0", "1", ...
    Json source_texts_by_position() const;

    const TaskSettings& settings_;
    std::vector<CacheItemPtr> items_;
    ChunkInput input_;

private:
    void print_log_table(bool success, const std::string& first_row,
                         const std::vector<std::string>& extra_log, const Json& sources,
                         const Json& answers) const;
    static std::vector<std::string> extra_log_of(const ChunkOutcome& outcome);
    Json failure_result(long long prompt_tokens) const;
    Json success_result(long long prompt_tokens, long long completion_tokens) const;

    const ChunkPipeline& pipeline_;
};

// The text of an item's field at each position of the answer, "" where the answer has none.
std::string answer_text(const Json& texts, std::size_t position);

} // namespace lirane
