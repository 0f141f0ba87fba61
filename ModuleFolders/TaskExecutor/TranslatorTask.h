#pragma once

#include "Base/VendorTraits.h"
#include "ModuleFolders/PromptBuilder/PromptParts.h"
#include "ModuleFolders/TaskExecutor/ChunkTask.h"
#include "ModuleFolders/TextProcessor/TextProcessor.h"

namespace lirane {

// One translation request: protects the chunk's texts, builds the prompt, sends it, checks
// the numbered answer and writes the restored translations into the items.
class TranslatorTask : public ChunkTask {
public:
    // Text processors hold no state of a request, so the units of a round share one:
    // building it compiles every code pattern.
    TranslatorTask(TaskConfig& config, PluginManager& plugin_manager,
                   RequestLimiter& request_limiter,
                   std::shared_ptr<const TextProcessor> text_processor, std::string source_lang,
                   std::chrono::milliseconds limiter_retry = LIMITER_RETRY);

    // On the task thread, before the pool starts: takes the chunk's texts and lets plugins
    // normalise them there, since plugins expect to run on the task thread. The flavour is
    // the prompt the platform's protocol wants.
    void prepare(PromptFlavour prompt_flavour);
    // On a pool worker: protects the texts, builds the prompt and the estimate (the costly
    // part of a unit, so the workers share it), sends, and returns the result map.
    Json start();

    const Json& source_text_dict() const { return source_text_dict_; }

private:
    void build_request();
    PromptParts prompt_of(PromptFlavour flavour,
                          const std::vector<std::string>& previous_texts) const;

    PromptFlavour prompt_flavour_ = PromptFlavour::STANDARD;
    std::string source_lang_;
    std::shared_ptr<const TextProcessor> text_processor_;
    Json source_text_dict_ = Json::object();
    TextRestoreRecords restore_records_;
};

} // namespace lirane
