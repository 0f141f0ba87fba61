#pragma once

#include "Base/Json.h"

#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>

namespace lirane {

// Adds a setting's default to the table of defaults, in the order of declaration.
void register_setting_default(const char* name, Json fallback);

// A setting: its name, the type of its value and its default, declared once (below). It
// stands wherever a key name is expected, and setting_value() reads it typed.
template <class T>
class Setting {
public:
    // A setting with a default.
    Setting(const char* name, T fallback)
        : name(name), fallback_(std::move(fallback)), has_default_(true) {
        register_setting_default(name, Json(fallback_));
    }
    // A setting without a default.
    explicit Setting(const char* name) : name(name) {}

    const char* name;
    const T& fallback() const { return fallback_; }
    bool has_default() const { return has_default_; }

    operator const char*() const { return name; }
    operator std::string() const { return name; }

private:
    T fallback_{};
    bool has_default_ = false;
};

// A setting written into a JSON value is its name (keys of settings maps).
template <class T>
void to_json(Json& json, const Setting<T>& key) {
    json = key.name;
}

// Every setting with the type of its value and its default, in the order of the settings
// pages. Code refers to settings through these, never through string literals.
namespace config_key {
// Application and window.
inline const Setting<std::string> THEME{"theme", "light"};
inline const Setting<std::string> INTERFACE_LANGUAGE_SETTING{"interface_language_setting", "简中"};
inline const Setting<std::string> SCALE_FACTOR{"scale_factor", "AUTO"};
inline const Setting<bool> FONT_HINTING{"font_hinting", true};
inline const Setting<bool> AUTO_CHECK_UPDATE{"auto_check_update", true};
inline const Setting<bool> PROXY_ENABLE{"proxy_enable", false};
inline const Setting<std::string> PROXY_URL{"proxy_url", ""};
// Project input and output.
inline const Setting<std::string> LABEL_INPUT_EXCLUDE_RULE{"label_input_exclude_rule", ""};
inline const Setting<std::string> TRANSLATION_PROJECT{"translation_project", "AutoType"};
inline const Setting<std::string> LABEL_INPUT_PATH{"label_input_path", "./input"};
inline const Setting<std::string> LABEL_OUTPUT_PATH{"label_output_path", "./output"};
inline const Setting<std::string> POLISHING_OUTPUT_PATH{"polishing_output_path", "./polish_output"};
inline const Setting<bool> AUTO_SET_OUTPUT_PATH{"auto_set_output_path", true};
inline const Setting<std::string> OUTPUT_FILENAME_SUFFIX{"output_filename_suffix", "_translated"};
inline const Setting<std::string> BILINGUAL_TEXT_ORDER{"bilingual_text_order", "translation_first"};
inline const Setting<bool> RESPONSE_CONVERSION_TOGGLE{"response_conversion_toggle", false};
inline const Setting<std::string> OPENCC_PRESET{"opencc_preset", "s2t"};
inline const Setting<bool> KEEP_ORIGINAL_ENCODING{"keep_original_encoding", false};
// Task.
inline const Setting<bool> LINES_LIMIT_SWITCH{"lines_limit_switch", false};
inline const Setting<bool> TOKENS_LIMIT_SWITCH{"tokens_limit_switch", true};
inline const Setting<long long> LINES_LIMIT{"lines_limit", 10};
inline const Setting<long long> TOKENS_LIMIT{"tokens_limit", 1024};
inline const Setting<long long> USER_THREAD_COUNTS{"user_thread_counts", 0};
inline const Setting<long long> REQUEST_TIMEOUT{"request_timeout", 120};
inline const Setting<long long> ROUND_LIMIT{"round_limit", 10};
// Translation prompt.
inline const Setting<std::string> SOURCE_LANGUAGE{"source_language", "auto"};
inline const Setting<std::string> TARGET_LANGUAGE{"target_language", "chinese_simplified"};
inline const Setting<long long> PRE_LINE_COUNTS{"pre_line_counts", 0};
inline const Setting<bool> FEW_SHOT_AND_EXAMPLE_SWITCH{"few_shot_and_example_switch", true};
inline const Setting<bool> AUTO_PROCESS_TEXT_CODE_SEGMENT{"auto_process_text_code_segment", false};
inline const Setting<Json> RESPONSE_CHECK_SWITCH{"response_check_switch",
                                                 Json{
                                                     {"return_to_original_text_check", true},
                                                     {"residual_original_text_check", true},
                                                     {"newline_character_count_check", true},
                                                     {"reply_format_check", false},
                                                 }};
inline const Setting<Json> TRANSLATION_PROMPT_SELECTION{
    "translation_prompt_selection", Json{{"last_selected_id", 100}, {"prompt_content", ""}}};
inline const Setting<Json> TRANSLATION_USER_PROMPT_DATA{"translation_user_prompt_data",
                                                        Json::array()};
inline const Setting<bool> CHARACTERIZATION_SWITCH{"characterization_switch", false};
inline const Setting<Json> CHARACTERIZATION_DATA{
    "characterization_data", Json::array({{
                                 {"original_name", "遠坂凛"},
                                 {"translated_name", "远坂凛"},
                                 {"gender", "女"},
                                 {"age", "17岁"},
                                 {"personality", "骄傲好强，表面冷淡，内心温柔"},
                                 {"speech_style", "说话干脆利落，偶尔带点挖苦"},
                                 {"additional_info", "魔术师，擅长宝石魔术"},
                             }})};
inline const Setting<bool> WORLD_BUILDING_SWITCH{"world_building_switch", false};
inline const Setting<std::string> WORLD_BUILDING_CONTENT{
    "world_building_content",
    "故事发生在魔法世界，到三十岁还保持童真，就可以学会大火球魔法，成为魔法师。"};
inline const Setting<bool> WRITING_STYLE_SWITCH{"writing_style_switch", false};
inline const Setting<std::string> WRITING_STYLE_CONTENT{
    "writing_style_content",
    "根据原文语境，可以适当调整，使表达更生动形象，提升译文的冲击力与张力"};
inline const Setting<bool> TRANSLATION_EXAMPLE_SWITCH{"translation_example_switch", false};
inline const Setting<Json> TRANSLATION_EXAMPLE_DATA{"translation_example_data", Json::array()};
// Rule tables.
inline const Setting<bool> PROMPT_DICTIONARY_SWITCH{"prompt_dictionary_switch", false};
inline const Setting<Json> PROMPT_DICTIONARY_DATA{"prompt_dictionary_data", Json::array()};
inline const Setting<bool> EXCLUSION_LIST_SWITCH{"exclusion_list_switch", false};
inline const Setting<Json> EXCLUSION_LIST_DATA{"exclusion_list_data", Json::array()};
inline const Setting<bool> PRE_TRANSLATION_SWITCH{"pre_translation_switch", false};
inline const Setting<Json> PRE_TRANSLATION_DATA{"pre_translation_data", Json::array()};
inline const Setting<bool> POST_TRANSLATION_SWITCH{"post_translation_switch", false};
inline const Setting<Json> POST_TRANSLATION_DATA{"post_translation_data", Json::array()};
// Polishing.
inline const Setting<std::string> POLISHING_MODE_SELECTION{"polishing_mode_selection",
                                                           "translated_text_polish"};
inline const Setting<long long> POLISHING_PRE_LINE_COUNTS{"polishing_pre_line_counts", 0};
inline const Setting<Json> POLISHING_PROMPT_SELECTION{
    "polishing_prompt_selection", Json{{"last_selected_id", 10001}, {"prompt_content", ""}}};
inline const Setting<Json> POLISHING_USER_PROMPT_DATA{"polishing_user_prompt_data", Json::array()};
inline const Setting<bool> POLISHING_STYLE_SWITCH{"polishing_style_switch", false};
inline const Setting<std::string> POLISHING_STYLE_CONTENT{
    "polishing_style_content", "根据原文语境，可以适当调整，使表达更生动形象，提升冲击力与张力"};
// Plugins and platforms.
inline const Setting<Json> PLUGINS_ENABLE{"plugins_enable", Json::object()};
inline const Setting<Json> API_SETTINGS{"api_settings",
                                        Json{{"translate", nullptr}, {"polish", nullptr}}};
// No default: built from the platform preset and the user's own platforms.
inline const Setting<Json> PLATFORMS{"platforms"};
// No default: written by the update manager when the user postpones an installation.
inline const Setting<std::string> PENDING_UPDATE_FILE{"pending_update_file"};
} // namespace config_key

// Every setting that has a default, with it, in one map (in the order of declaration).
const Json& config_defaults();

// The defaults of the named keys, for the `default_config` of the component owning them.
// Throws std::out_of_range for a key without a default.
Json config_defaults_for(std::initializer_list<const char*> keys);

// The value of a setting: the stored one when it has the default's type, else the default.
// Keys without a default yield the stored value or null.
Json config_value(const Json& config, const char* key);

// Whether a stored value may stand for a default: numbers for numbers, else the same type.
bool same_setting_kind(const Json& stored, const Json& fallback);

// The same, typed, without a lookup in the table of defaults. A value that does not fit the
// type (a key without a default that holds something else) reads as the type's empty value.
template <class T>
T setting_value(const Json& config, const Setting<T>& key) {
    const auto stored = config.is_object() ? config.find(key.name) : config.end();
    const bool found = stored != config.end();
    if constexpr (std::is_same_v<T, Json>) {
        if (!key.has_default()) {
            return found ? *stored : Json();
        }
        const bool fits =
            found && (key.fallback().is_null() || same_setting_kind(*stored, key.fallback()));
        return fits ? *stored : key.fallback();
    } else if constexpr (std::is_same_v<T, bool>) {
        return found && stored->is_boolean() ? stored->template get<bool>() : key.fallback();
    } else if constexpr (std::is_same_v<T, std::string>) {
        return found && stored->is_string() ? stored->template get<std::string>() : key.fallback();
    } else {
        return found && stored->is_number() ? stored->template get<T>() : key.fallback();
    }
}

} // namespace lirane
