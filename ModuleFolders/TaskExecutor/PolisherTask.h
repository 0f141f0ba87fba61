#pragma once

#include "ModuleFolders/TaskExecutor/ChunkTask.h"

namespace lirane {

// One polishing chunk of a task: in "translated_text_polish" mode the existing translations
// are polished (shown with their sources), in "source_text_polish" mode the source texts
// themselves. A passed answer becomes the items' polished texts.
class PolisherTask : public ChunkTask {
public:
    using ChunkTask::ChunkTask;

    // On the task thread, before the pool starts: takes the chunk's texts.
    void prepare();

private:
    void store(const Json& texts) override;
};

} // namespace lirane
