/*
 * Runs each string value of a dictionary through the user's replacement rules and the list-number
 * protection before a request, and through the matching pair after it. Both directions share
 * map_texts and differ in the step they pass. The rules and switches are fixed at construction,
 * and no record has to travel from replace_all to restore_all.
 */
#include "ModuleFolders/TextProcessor/PolishTextProcessor.h"

#include "Base/ConfigKeys.h"
#include "ModuleFolders/TextProcessor/ListNumber.h"

namespace lirane {

namespace {

template <typename Step>
Json map_texts(const Json& text_dict, Step step) {
    // Works on a copy, so the caller's dictionary stays as it was; values that are not strings
    // pass through unchanged.
    Json result = text_dict;
    for (auto& [key, value] : result.items()) {
        if (value.is_string()) {
            value = step(value.template get<std::string>());
        }
    }
    return result;
}

} // namespace

PolishTextProcessor::PolishTextProcessor(const Json& config)
    : pre_rules_(config_value(config, config_key::PRE_TRANSLATION_DATA),
                 ReplacementRules::OnBadPattern::USE_SOURCE_TEXT),
      post_rules_(config_value(config, config_key::POST_TRANSLATION_DATA),
                  ReplacementRules::OnBadPattern::USE_SOURCE_TEXT),
      pre_replace_(setting_value(config, config_key::PRE_TRANSLATION_SWITCH)),
      post_replace_(setting_value(config, config_key::POST_TRANSLATION_SWITCH)) {}

std::string PolishTextProcessor::replace_before_translation(const std::string& text) const {
    return pre_rules_.apply(text);
}

std::string PolishTextProcessor::replace_after_translation(const std::string& text) const {
    return post_rules_.apply(text);
}

Json PolishTextProcessor::replace_all(const Json& text_dict) const {
    const bool replace = pre_replace_;
    return map_texts(text_dict, [&](const std::string& text) {
        // The rules run first, so that a number they put at the start of a text is protected too.
        return digital_sequence_preprocessing(replace ? replace_before_translation(text) : text);
    });
}

Json PolishTextProcessor::restore_all(const Json& text_dict) const {
    const bool replace = post_replace_;
    return map_texts(text_dict, [&](const std::string& text) {
        // The rules run while the number is still bracketed: they meet "【12】", not "12.".
        return digital_sequence_recovery(replace ? replace_after_translation(text) : text);
    });
}

} // namespace lirane
