#include "ModuleFolders/TaskExecutor/PolisherTask.h"

#include "Base/ConfigKeys.h"
#include "Base/StringUtil.h"
#include "ModuleFolders/PromptBuilder/PromptBuilderPolishing.h"
#include "ModuleFolders/ResponseChecker/ResponseChecker.h"
#include "ModuleFolders/ResponseExtractor/ResponseExtractor.h"

namespace lirane {

PolisherTask::PolisherTask(TaskConfig& config, PluginManager& plugin_manager,
                           RequestLimiter& request_limiter,
                           std::shared_ptr<const PolishTextProcessor> text_processor,
                           std::chrono::milliseconds limiter_retry)
    : ChunkTask(config, plugin_manager, request_limiter, limiter_retry),
      text_processor_(std::move(text_processor)) {}

bool PolisherTask::polishes_translation() const {
    return config_.value(config_key::POLISHING_MODE_SELECTION) == "translated_text_polish";
}

void PolisherTask::prepare() {
    source_text_dict_ = source_texts_by_position();
    translation_text_dict_ = Json::object();
    if (polishes_translation()) {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            translation_text_dict_[std::to_string(i)] = items_[i]->translated_text();
        }
    }
}

void PolisherTask::build_request() {
    const auto previous_texts = previous_source_texts();
    source_text_dict_ = text_processor_->replace_all(config_.settings(), source_text_dict_);
    if (polishes_translation()) {
        translation_text_dict_ =
            text_processor_->replace_all(config_.settings(), translation_text_dict_);
    }
    set_prompt(PromptBuilderPolishing::generate_prompt(config_.settings(), source_text_dict_,
                                                       translation_text_dict_, previous_texts));
}

Json PolisherTask::start() {
    if (stop_requested()) {
        return Json::object(); // nothing will be sent, so nothing is built
    }
    build_request();
    if (!wait_for_admission()) {
        return Json::object();
    }
    const auto result = send("polishingReq");
    if (result.skip) {
        return failure_result(static_cast<long long>(request_tokens_consume_));
    }
    if (!result.response_content || is_blank(*result.response_content)) {
        return empty_answer_result(result);
    }
    const auto& answer = *result.response_content;
    const auto& texts = polishes_translation() ? translation_text_dict_ : source_text_dict_;
    const auto extracted = ResponseExtractor::text_extraction(texts, answer);
    const auto [passed, error_text] = ResponseChecker::check_polish_response_content(
        config_.settings(), answer, extracted, texts);
    const auto polished = ResponseExtractor::remove_numbered_prefix(extracted);
    log_answer_details(result);

    if (!passed) {
        print_log_table(false, "译文文本未通过检查，将在下一轮次的翻译中重新翻译 - " + error_text,
                        texts, polished);
        return failure_result(static_cast<long long>(request_tokens_consume_));
    }

    const auto restored = text_processor_->restore_all(config_.settings(), polished);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const auto key = std::to_string(i);
        auto scope = items_[i]->atomic_scope();
        items_[i]->set_model(config_.model);
        items_[i]->set_polished_text(restored.contains(key) ? restored[key].get<std::string>()
                                                            : std::string());
        items_[i]->set_translation_status(TranslationStatus::POLISHED);
    }
    print_log_table(true, timing_row(texts.size(), result.prompt_tokens, result.completion_tokens),
                    texts, polished);
    return success_result(result.prompt_tokens, result.completion_tokens);
}

} // namespace lirane
