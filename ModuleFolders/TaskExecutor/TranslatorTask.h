#pragma once

#include "ModuleFolders/PluginHost/PluginManager.h"
#include "ModuleFolders/TaskExecutor/ChunkTask.h"

namespace lirane {

// One translation chunk of a task: a passed answer becomes the items' translations.
class TranslatorTask : public ChunkTask {
public:
    TranslatorTask(const TaskSettings& settings, const ChunkPipeline& pipeline,
                   std::string source_language);

    // On the task thread, before the pool starts: takes the chunk's texts and lets plugins
    // normalise them there, since plugins expect to run on the task thread.
    void prepare(PluginManager& plugin_manager);

private:
    void store(const Json& texts) override;
};

} // namespace lirane
