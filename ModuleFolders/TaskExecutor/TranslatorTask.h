#pragma once

#include "ModuleFolders/TaskExecutor/ChunkTask.h"
#include "ModuleFolders/TextProcessor/TextProcessor.h"

namespace lirane {

// One translation request: protects the chunk's texts, builds the prompt, sends it, checks
// the numbered answer and writes the restored translations into the items.
class TranslatorTask : public ChunkTask {
public:
    TranslatorTask(TaskConfig& config, PluginManager& plugin_manager,
                   RequestLimiter& request_limiter, std::string source_lang,
                   std::chrono::milliseconds limiter_retry = LIMITER_RETRY);

    // On the task thread, before the pool starts.
    void prepare(const std::string& platform_tag);
    // On a pool worker; returns the result map.
    Json start();

    const Json& source_text_dict() const { return source_text_dict_; }

private:
    std::string source_lang_;
    TextProcessor text_processor_;
    Json source_text_dict_ = Json::object();
    TextRestoreRecords restore_records_;
};

} // namespace lirane
