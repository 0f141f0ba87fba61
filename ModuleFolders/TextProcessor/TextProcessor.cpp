/*
 * Prepares a chunk of texts for the model in replace_all and rebuilds the translations in
 * restore_all. The way out runs replacement rules, line stripping, code affixes, placeholders over
 * the whole chunk and list-number protection, and what is taken off goes into TextRestoreRecords
 * under the text's key. The way back needs these records, the same keys and the same code switch;
 * with the switch off, placeholders and held-back codes would not be restored.
 */
#include "ModuleFolders/TextProcessor/TextProcessor.h"

#include "Base/ConfigKeys.h"
#include "ModuleFolders/TextProcessor/LineAffixes.h"
#include "ModuleFolders/TextProcessor/ListNumber.h"

namespace lirane {

TextProcessor::TextProcessor(const Json& config, const std::filesystem::path& regex_file,
                             PlaceholderStyle style)
    : pre_rules_(config_value(config, config_key::PRE_TRANSLATION_DATA),
                 ReplacementRules::OnBadPattern::SKIP_RULE),
      post_rules_(config_value(config, config_key::POST_TRANSLATION_DATA),
                  ReplacementRules::OnBadPattern::SKIP_RULE),
      code_segments_(config_value(config, config_key::EXCLUSION_LIST_DATA), regex_file),
      style_(style), pre_replace_(setting_value(config, config_key::PRE_TRANSLATION_SWITCH)),
      post_replace_(setting_value(config, config_key::POST_TRANSLATION_SWITCH)),
      auto_codes_(setting_value(config, config_key::AUTO_PROCESS_TEXT_CODE_SEGMENT)) {}

std::string TextProcessor::replace_before_translation(const std::string& text) const {
    return pre_rules_.apply(text);
}

std::string TextProcessor::replace_after_translation(const std::string& text) const {
    return post_rules_.apply(text);
}

PreparedTexts TextProcessor::replace_all(std::string_view source_lang,
                                         const Json& text_dict) const {
    const bool pre_replace = pre_replace_;
    const bool auto_codes = auto_codes_;
    PreparedTexts prepared{text_dict, {}};
    TextRestoreRecords& records = prepared.records;
    // Sized up front: growing a map of records copies every record added so far.
    for (Json* map : {&records.prefix_codes, &records.suffix_codes}) {
        map->get_ref<Json::object_t&>().reserve(text_dict.size());
    }
    records.affix_whitespace_storage.reserve(text_dict.size());
    for (auto& [key, value] : prepared.texts.items()) {
        if (!value.is_string()) {
            // Values that are not strings get a record too, so the storage has an entry for each
            // key of the chunk.
            records.affix_whitespace_storage[key] = single_line_record();
            continue;
        }
        std::string text = value.get<std::string>();
        if (pre_replace) {
            text = replace_before_translation(text);
        }
        // Runs after the rules, so the record describes the replaced text, and before the code
        // step, which therefore sees the joined cores without the outer white space.
        StrippedLines stripped = strip_and_record_affixes(text, source_lang);
        records.affix_whitespace_storage[key] = std::move(stripped.record);
        text = std::move(stripped.text);
        if (auto_codes) {
            Json prefixes = Json::array();
            Json suffixes = Json::array();
            text = code_segments_._process_affixes(key, text, prefixes, suffixes);
            records.prefix_codes[key] = std::move(prefixes);
            records.suffix_codes[key] = std::move(suffixes);
        }
        value = text;
    }
    if (auto_codes) {
        // Waits until the loop has finished, because it takes the chunk as a whole and codes at
        // the ends of the texts must be gone by then.
        code_segments_._replace_special_placeholders(prepared.texts, records.placeholder_order,
                                                     style_ == PlaceholderStyle::ARROWS);
    }
    // The list number is protected last, so that no code pattern sees the brackets.
    for (auto& [key, value] : prepared.texts.items()) {
        if (value.is_string()) {
            value = digital_sequence_preprocessing(value.get<std::string>());
        }
    }
    return prepared;
}

Json TextProcessor::restore_all(const Json& text_dict, const TextRestoreRecords& records) const {
    const bool auto_codes = auto_codes_;
    const bool post_replace = post_replace_;
    // Outlives the lambda's calls, so records_of can return a reference to it for a key without
    // records, such as a text that had no placeholders.
    const Json empty = Json::array();
    auto records_of = [&](const Json& map, const std::string& key) -> const Json& {
        const auto found = map.find(key);
        return found != map.end() ? *found : empty;
    };
    Json restored = text_dict;
    for (auto& [key, value] : restored.items()) {
        if (!value.is_string()) {
            continue;
        }
        std::string text = value.get<std::string>();
        if (auto_codes) {
            // Line stripping came before the code steps on the way out, so here the codes return
            // first and the line parts last.
            text = CodeSegments::_restore_special_placeholders(
                key, text, records_of(records.placeholder_order, key));
            text = CodeSegments::_restore_affixes(text, records_of(records.prefix_codes, key),
                                                  records_of(records.suffix_codes, key));
        }
        // The rules see the codes in place again, but not yet the held-back line parts, and a
        // protected number still in its brackets.
        if (post_replace) {
            text = replace_after_translation(text);
        }
        // Must come before the line parts return: recovery looks at the very start of the text,
        // and a restored indent in front of "【12】" would hide it.
        text = digital_sequence_recovery(text);
        if (const auto line_record = records.affix_whitespace_storage.find(key);
            line_record != records.affix_whitespace_storage.end()) {
            text = restore_affix_whitespace(text, line_record->second);
        }
        value = text;
    }
    return restored;
}

} // namespace lirane
