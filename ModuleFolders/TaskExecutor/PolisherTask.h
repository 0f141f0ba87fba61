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

    void prepare();
    Json start();

private:
    bool polishes_translation() const;

    std::shared_ptr<const PolishTextProcessor> text_processor_;
    Json source_text_dict_ = Json::object();
    Json translation_text_dict_ = Json::object();
};

} // namespace lirane
