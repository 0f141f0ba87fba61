#pragma once

#include "ModuleFolders/TaskExecutor/ChunkTask.h"
#include "ModuleFolders/TextProcessor/PolishTextProcessor.h"

namespace lirane {

// One polishing request: in "translated_text_polish" mode the existing translations are
// polished (shown with their sources), in "source_text_polish" mode the source texts
// themselves. The answer goes into the items' polished text.
class PolisherTask : public ChunkTask {
public:
    // One polishing text processor serves every unit of a round.
    PolisherTask(TaskConfig& config, PluginManager& plugin_manager, RequestLimiter& request_limiter,
                 std::shared_ptr<const PolishTextProcessor> text_processor,
                 std::chrono::milliseconds limiter_retry = LIMITER_RETRY);

    // On the task thread, before the pool starts: takes the chunk's texts.
    void prepare();
    // On a pool worker: prepares the texts, builds the prompt and the estimate (the costly
    // part of a unit, so the workers share it), sends, and returns the result map.
    Json start();

private:
    bool polishes_translation() const;
    void build_request();

    std::shared_ptr<const PolishTextProcessor> text_processor_;
    Json source_text_dict_ = Json::object();
    Json translation_text_dict_ = Json::object();
};

} // namespace lirane
