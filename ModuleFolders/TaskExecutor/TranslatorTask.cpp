#include "ModuleFolders/TaskExecutor/TranslatorTask.h"

namespace lirane {

TranslatorTask::TranslatorTask(const TaskSettings& settings, const ChunkPipeline& pipeline,
                               std::string source_language)
    : ChunkTask(settings, pipeline) {
    input_.source_language = std::move(source_language);
}

void TranslatorTask::prepare(PluginManager& plugin_manager) {
    input_.sources = source_texts_by_position();
    // Plugins get a copy of the whole settings, and a round builds one unit per chunk before
    // its first request: without a plugin that listens, the copy is not made.
    if (plugin_manager.has_receivers("normalize_text")) {
        Json settings = settings_.all;
        plugin_manager.broadcast_event("normalize_text", settings, nullptr, &input_.sources);
    }
}

void TranslatorTask::store(const Json& texts) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto scope = items_[i]->atomic_scope();
        items_[i]->set_model(settings_.platform.model);
        items_[i]->set_translated_text(answer_text(texts, i));
        items_[i]->set_translation_status(TranslationStatus::TRANSLATED);
    }
}

} // namespace lirane
