#pragma once

#include "Base/Json.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace lirane {

// A setting's name with the type of its value. It stands wherever a key name is expected, and
// setting_value() reads it typed.
template <class T>
struct Setting {
    const char* name;
    constexpr operator const char*() const { return name; }
    operator std::string() const { return name; }
};

// A setting written into a JSON value is its name (keys of settings maps).
template <class T>
void to_json(Json& json, const Setting<T>& key) {
    json = key.name;
}

// Every setting, with the type of its value. Code refers to settings through these, never
// through string literals, so a key is spelled once.
namespace config_key {
inline constexpr Setting<std::string> THEME{"theme"};
inline constexpr Setting<std::string> INTERFACE_LANGUAGE_SETTING{"interface_language_setting"};
inline constexpr Setting<std::string> SCALE_FACTOR{"scale_factor"};
inline constexpr Setting<bool> FONT_HINTING{"font_hinting"};
inline constexpr Setting<bool> AUTO_CHECK_UPDATE{"auto_check_update"};
inline constexpr Setting<bool> PROXY_ENABLE{"proxy_enable"};
inline constexpr Setting<std::string> PROXY_URL{"proxy_url"};
inline constexpr Setting<std::string> LABEL_INPUT_EXCLUDE_RULE{"label_input_exclude_rule"};
inline constexpr Setting<std::string> TRANSLATION_PROJECT{"translation_project"};
inline constexpr Setting<std::string> LABEL_INPUT_PATH{"label_input_path"};
inline constexpr Setting<std::string> LABEL_OUTPUT_PATH{"label_output_path"};
inline constexpr Setting<std::string> POLISHING_OUTPUT_PATH{"polishing_output_path"};
inline constexpr Setting<bool> AUTO_SET_OUTPUT_PATH{"auto_set_output_path"};
inline constexpr Setting<std::string> OUTPUT_FILENAME_SUFFIX{"output_filename_suffix"};
inline constexpr Setting<std::string> BILINGUAL_TEXT_ORDER{"bilingual_text_order"};
inline constexpr Setting<bool> RESPONSE_CONVERSION_TOGGLE{"response_conversion_toggle"};
inline constexpr Setting<std::string> OPENCC_PRESET{"opencc_preset"};
inline constexpr Setting<bool> KEEP_ORIGINAL_ENCODING{"keep_original_encoding"};
inline constexpr Setting<bool> LINES_LIMIT_SWITCH{"lines_limit_switch"};
inline constexpr Setting<bool> TOKENS_LIMIT_SWITCH{"tokens_limit_switch"};
inline constexpr Setting<long long> LINES_LIMIT{"lines_limit"};
inline constexpr Setting<long long> TOKENS_LIMIT{"tokens_limit"};
inline constexpr Setting<long long> USER_THREAD_COUNTS{"user_thread_counts"};
inline constexpr Setting<long long> REQUEST_TIMEOUT{"request_timeout"};
inline constexpr Setting<long long> ROUND_LIMIT{"round_limit"};
inline constexpr Setting<std::string> SOURCE_LANGUAGE{"source_language"};
inline constexpr Setting<std::string> TARGET_LANGUAGE{"target_language"};
inline constexpr Setting<long long> PRE_LINE_COUNTS{"pre_line_counts"};
inline constexpr Setting<bool> FEW_SHOT_AND_EXAMPLE_SWITCH{"few_shot_and_example_switch"};
inline constexpr Setting<bool> AUTO_PROCESS_TEXT_CODE_SEGMENT{"auto_process_text_code_segment"};
inline constexpr Setting<Json> RESPONSE_CHECK_SWITCH{"response_check_switch"};
inline constexpr Setting<Json> TRANSLATION_PROMPT_SELECTION{"translation_prompt_selection"};
inline constexpr Setting<Json> TRANSLATION_USER_PROMPT_DATA{"translation_user_prompt_data"};
inline constexpr Setting<bool> CHARACTERIZATION_SWITCH{"characterization_switch"};
inline constexpr Setting<Json> CHARACTERIZATION_DATA{"characterization_data"};
inline constexpr Setting<bool> WORLD_BUILDING_SWITCH{"world_building_switch"};
inline constexpr Setting<std::string> WORLD_BUILDING_CONTENT{"world_building_content"};
inline constexpr Setting<bool> WRITING_STYLE_SWITCH{"writing_style_switch"};
inline constexpr Setting<std::string> WRITING_STYLE_CONTENT{"writing_style_content"};
inline constexpr Setting<bool> TRANSLATION_EXAMPLE_SWITCH{"translation_example_switch"};
inline constexpr Setting<Json> TRANSLATION_EXAMPLE_DATA{"translation_example_data"};
inline constexpr Setting<bool> PROMPT_DICTIONARY_SWITCH{"prompt_dictionary_switch"};
inline constexpr Setting<Json> PROMPT_DICTIONARY_DATA{"prompt_dictionary_data"};
inline constexpr Setting<bool> EXCLUSION_LIST_SWITCH{"exclusion_list_switch"};
inline constexpr Setting<Json> EXCLUSION_LIST_DATA{"exclusion_list_data"};
inline constexpr Setting<bool> PRE_TRANSLATION_SWITCH{"pre_translation_switch"};
inline constexpr Setting<Json> PRE_TRANSLATION_DATA{"pre_translation_data"};
inline constexpr Setting<bool> POST_TRANSLATION_SWITCH{"post_translation_switch"};
inline constexpr Setting<Json> POST_TRANSLATION_DATA{"post_translation_data"};
inline constexpr Setting<std::string> POLISHING_MODE_SELECTION{"polishing_mode_selection"};
inline constexpr Setting<long long> POLISHING_PRE_LINE_COUNTS{"polishing_pre_line_counts"};
inline constexpr Setting<Json> POLISHING_PROMPT_SELECTION{"polishing_prompt_selection"};
inline constexpr Setting<Json> POLISHING_USER_PROMPT_DATA{"polishing_user_prompt_data"};
inline constexpr Setting<bool> POLISHING_STYLE_SWITCH{"polishing_style_switch"};
inline constexpr Setting<std::string> POLISHING_STYLE_CONTENT{"polishing_style_content"};
inline constexpr Setting<Json> PLUGINS_ENABLE{"plugins_enable"};
inline constexpr Setting<Json> API_SETTINGS{"api_settings"};
// No default: built from the platform preset and the user's own platforms.
inline constexpr Setting<Json> PLATFORMS{"platforms"};
// No default: written by the update manager when the user postpones an installation.
inline constexpr Setting<std::string> PENDING_UPDATE_FILE{"pending_update_file"};
} // namespace config_key

// Every setting that has a default, with it, in one map (in the order of the settings pages).
const Json& config_defaults();

// The defaults of the named keys, for the `default_config` of the component owning them.
// Throws std::out_of_range for a key without a default.
Json config_defaults_for(std::initializer_list<const char*> keys);

// The value of a setting: the stored one when it has the default's type, else the default.
// Keys without a default yield the stored value or null.
Json config_value(const Json& config, const char* key);

// The same, typed. A value that still does not fit the type (a key without a default that
// holds something else) reads as the type's empty value.
template <class T>
T setting_value(const Json& config, Setting<T> key) {
    const Json value = config_value(config, key.name);
    if constexpr (std::is_same_v<T, Json>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return value.is_boolean() && value.get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value.is_string() ? value.get<std::string>() : std::string();
    } else {
        return value.is_number() ? value.get<T>() : T{};
    }
}

} // namespace lirane
