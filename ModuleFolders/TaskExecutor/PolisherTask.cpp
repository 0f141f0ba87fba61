/*
 * Polishes a chunk by handing its sources, and its translations when those are to be polished, to
 * the pipeline, then writes the answer back item by item.
 */
#include "ModuleFolders/TaskExecutor/PolisherTask.h"

namespace lirane {

void PolisherTask::prepare() {
    input_.sources = source_texts_by_position();
    // Stays an empty object when the sources themselves are polished.
    input_.translations = Json::object();
    if (settings_.polishes_translation) {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            input_.translations[std::to_string(i)] = items_[i]->translated_text();
        }
    }
}

void PolisherTask::store(const Json& texts) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        // Holds the item's lock so that model, text and status change together.
        auto scope = items_[i]->atomic_scope();
        items_[i]->set_model(settings_.platform.model);
        items_[i]->set_polished_text(answer_text(texts, i));
        items_[i]->set_translation_status(TranslationStatus::POLISHED);
    }
}

} // namespace lirane
