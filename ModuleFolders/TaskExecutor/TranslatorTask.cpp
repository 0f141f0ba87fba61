#include "ModuleFolders/TaskExecutor/TranslatorTask.h"

#include "Base/ConfigKeys.h"
#include "Base/StringUtil.h"
#include "ModuleFolders/PromptBuilder/PromptBuilder.h"
#include "ModuleFolders/PromptBuilder/PromptBuilderLocal.h"
#include "ModuleFolders/PromptBuilder/PromptBuilderSakura.h"
#include "ModuleFolders/ResponseChecker/ResponseChecker.h"
#include "ModuleFolders/ResponseExtractor/ResponseExtractor.h"

namespace lirane {

TranslatorTask::TranslatorTask(TaskConfig& config, PluginManager& plugin_manager,
                               RequestLimiter& request_limiter,
                               std::shared_ptr<const TextProcessor> text_processor,
                               std::string source_lang, std::chrono::milliseconds limiter_retry)
    : ChunkTask(config, plugin_manager, request_limiter, limiter_retry),
      source_lang_(std::move(source_lang)), text_processor_(std::move(text_processor)) {}

void TranslatorTask::prepare(PromptFlavour prompt_flavour) {
    prompt_flavour_ = prompt_flavour;
    source_text_dict_ = source_texts_by_position();
    // Plugins get a copy of the whole settings, and a round builds one unit per chunk before
    // its first request: without a plugin that listens, the copy is not made.
    if (plugin_manager_.has_receivers("normalize_text")) {
        Json settings = config_.settings();
        plugin_manager_.broadcast_event("normalize_text", settings, nullptr, &source_text_dict_);
    }
}

void TranslatorTask::build_request() {
    const auto previous_texts = previous_source_texts();
    auto prepared =
        text_processor_->replace_all(config_.settings(), source_lang_, source_text_dict_);
    source_text_dict_ = std::move(prepared.texts);
    restore_records_ = std::move(prepared.records);

    set_prompt(prompt_of(prompt_flavour_, previous_texts));
}

PromptParts TranslatorTask::prompt_of(PromptFlavour flavour,
                                      const std::vector<std::string>& previous_texts) const {
    switch (flavour) {
    case PromptFlavour::SAKURA:
        return PromptBuilderSakura::generate_prompt_sakura(config_.settings(), source_text_dict_,
                                                           previous_texts, source_lang_);
    case PromptFlavour::LOCAL:
        return PromptBuilderLocal::generate_prompt_LocalLLM(config_.settings(), source_text_dict_,
                                                            previous_texts, source_lang_);
    case PromptFlavour::STANDARD:
        break;
    }
    return PromptBuilder::generate_prompt(config_.settings(), source_text_dict_, previous_texts,
                                          source_lang_);
}

Json TranslatorTask::start() {
    if (stop_requested()) {
        return Json::object(); // nothing will be sent, so nothing is built
    }
    build_request();
    if (!wait_for_admission()) {
        return Json::object();
    }
    const auto result = send("translationReq");
    if (result.skip) {
        return failure_result(static_cast<long long>(request_tokens_consume_));
    }
    if (!result.response_content || is_blank(*result.response_content)) {
        return empty_answer_result(result);
    }
    const auto& answer = *result.response_content;
    const auto extracted = ResponseExtractor::text_extraction(source_text_dict_, answer);
    const auto [passed, error_text] = ResponseChecker::check_response_content(
        config_.settings(), restore_records_.placeholder_order, answer, extracted,
        source_text_dict_, source_lang_);
    const auto translations = ResponseExtractor::remove_numbered_prefix(extracted);
    log_answer_details(result);

    if (!passed) {
        print_log_table(false, "译文文本未通过检查，将在下一轮次的翻译中重新翻译 - " + error_text,
                        source_text_dict_, translations);
        return failure_result(static_cast<long long>(request_tokens_consume_));
    }

    const auto restored =
        text_processor_->restore_all(config_.settings(), translations, restore_records_);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const auto key = std::to_string(i);
        auto scope = items_[i]->atomic_scope();
        items_[i]->set_model(config_.model);
        items_[i]->set_translated_text(restored.contains(key) ? restored[key].get<std::string>()
                                                              : std::string());
        items_[i]->set_translation_status(TranslationStatus::TRANSLATED);
    }
    print_log_table(
        true, timing_row(source_text_dict_.size(), result.prompt_tokens, result.completion_tokens),
        source_text_dict_, translations);
    return success_result(result.prompt_tokens, result.completion_tokens);
}

} // namespace lirane
