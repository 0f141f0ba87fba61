#pragma once

#include "Base/Base.h"
#include "ModuleFolders/Cache/CacheItem.h"
#include "ModuleFolders/LLMRequester/RequestResult.h"
#include "ModuleFolders/PluginHost/PluginManager.h"
#include "ModuleFolders/PromptBuilder/PromptParts.h"
#include "ModuleFolders/RequestLimiter/RequestLimiter.h"
#include "ModuleFolders/TaskConfig/TaskConfig.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace lirane {

// What the translation and polishing units of work share: one chunk, one request, the wait
// for the limiter, the console log table and the result map the executor counts.
//
// Result map: empty when the unit gave up before sending (stop requested, or the limiter did
// not admit it within the request time-out); otherwise check_result, row_count, prompt_tokens
// and completion_tokens.
class ChunkTask : public Base {
public:
    // How long a refused unit waits before asking the limiter again.
    static constexpr std::chrono::milliseconds LIMITER_RETRY{1000};

    ChunkTask(TaskConfig& config, PluginManager& plugin_manager, RequestLimiter& request_limiter,
              std::chrono::milliseconds limiter_retry = LIMITER_RETRY);

    void set_items(std::vector<CacheItemPtr> items) { items_ = std::move(items); }
    void set_previous_items(std::vector<CacheItemPtr> items) { previous_items_ = std::move(items); }

    const std::vector<CacheItemPtr>& items() const { return items_; }
    std::size_t request_tokens_consume() const { return request_tokens_consume_; }

protected:
    static bool stop_requested() { return work_status.load() == Status::STOPING; }
    // Keeps the prompt and its token estimate.
    void set_prompt(PromptParts prompt);
    // Waits until the limiter admits the request; false when the unit should give up.
    bool wait_for_admission();
    // Sends the prompt to the platform of the kind ("translationReq" / "polishingReq").
    RequestResult send(const std::string& kind) const;

    // The chunk's source texts keyed "0", "1", ... and the previous items' source texts.
    Json source_texts_by_position() const;
    std::vector<std::string> previous_source_texts() const;

    // Adds the thinking text and, in debug mode, the raw answer to the extra log.
    void log_answer_details(const RequestResult& result);
    void print_log_table(bool success, const std::string& first_row, const Json& sources,
                         const Json& answers) const;
    std::string timing_row(std::size_t lines, long long prompt_tokens,
                           long long completion_tokens) const;

    Json failure_result(long long prompt_tokens) const;
    Json success_result(long long prompt_tokens, long long completion_tokens) const;
    // The answer was empty: a red table and a failure result.
    Json empty_answer_result(const RequestResult& result) const;

    TaskConfig& config_;
    PluginManager& plugin_manager_;
    RequestLimiter& request_limiter_;
    std::chrono::milliseconds limiter_retry_;

    std::vector<CacheItemPtr> items_;
    std::vector<CacheItemPtr> previous_items_;
    Json messages_ = Json::array();
    std::string system_prompt_;
    std::vector<std::string> extra_log_;
    std::size_t request_tokens_consume_ = 0;
    std::chrono::steady_clock::time_point start_time_;
};

} // namespace lirane
