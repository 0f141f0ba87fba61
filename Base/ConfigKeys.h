#pragma once

#include "Base/Json.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace lirane {

// The names of every setting. Code refers to settings through these, never through string
// literals, so a key is spelled once.
namespace config_key {
inline constexpr const char* THEME = "theme";
inline constexpr const char* INTERFACE_LANGUAGE_SETTING = "interface_language_setting";
inline constexpr const char* SCALE_FACTOR = "scale_factor";
inline constexpr const char* FONT_HINTING = "font_hinting";
inline constexpr const char* AUTO_CHECK_UPDATE = "auto_check_update";
inline constexpr const char* PROXY_ENABLE = "proxy_enable";
inline constexpr const char* PROXY_URL = "proxy_url";
inline constexpr const char* LABEL_INPUT_EXCLUDE_RULE = "label_input_exclude_rule";
inline constexpr const char* TRANSLATION_PROJECT = "translation_project";
inline constexpr const char* LABEL_INPUT_PATH = "label_input_path";
inline constexpr const char* LABEL_OUTPUT_PATH = "label_output_path";
inline constexpr const char* POLISHING_OUTPUT_PATH = "polishing_output_path";
inline constexpr const char* AUTO_SET_OUTPUT_PATH = "auto_set_output_path";
inline constexpr const char* OUTPUT_FILENAME_SUFFIX = "output_filename_suffix";
inline constexpr const char* BILINGUAL_TEXT_ORDER = "bilingual_text_order";
inline constexpr const char* RESPONSE_CONVERSION_TOGGLE = "response_conversion_toggle";
inline constexpr const char* OPENCC_PRESET = "opencc_preset";
inline constexpr const char* KEEP_ORIGINAL_ENCODING = "keep_original_encoding";
inline constexpr const char* LINES_LIMIT_SWITCH = "lines_limit_switch";
inline constexpr const char* TOKENS_LIMIT_SWITCH = "tokens_limit_switch";
inline constexpr const char* LINES_LIMIT = "lines_limit";
inline constexpr const char* TOKENS_LIMIT = "tokens_limit";
inline constexpr const char* USER_THREAD_COUNTS = "user_thread_counts";
inline constexpr const char* REQUEST_TIMEOUT = "request_timeout";
inline constexpr const char* ROUND_LIMIT = "round_limit";
inline constexpr const char* SOURCE_LANGUAGE = "source_language";
inline constexpr const char* TARGET_LANGUAGE = "target_language";
inline constexpr const char* PRE_LINE_COUNTS = "pre_line_counts";
inline constexpr const char* FEW_SHOT_AND_EXAMPLE_SWITCH = "few_shot_and_example_switch";
inline constexpr const char* AUTO_PROCESS_TEXT_CODE_SEGMENT = "auto_process_text_code_segment";
inline constexpr const char* RESPONSE_CHECK_SWITCH = "response_check_switch";
inline constexpr const char* TRANSLATION_PROMPT_SELECTION = "translation_prompt_selection";
inline constexpr const char* TRANSLATION_USER_PROMPT_DATA = "translation_user_prompt_data";
inline constexpr const char* CHARACTERIZATION_SWITCH = "characterization_switch";
inline constexpr const char* CHARACTERIZATION_DATA = "characterization_data";
inline constexpr const char* WORLD_BUILDING_SWITCH = "world_building_switch";
inline constexpr const char* WORLD_BUILDING_CONTENT = "world_building_content";
inline constexpr const char* WRITING_STYLE_SWITCH = "writing_style_switch";
inline constexpr const char* WRITING_STYLE_CONTENT = "writing_style_content";
inline constexpr const char* TRANSLATION_EXAMPLE_SWITCH = "translation_example_switch";
inline constexpr const char* TRANSLATION_EXAMPLE_DATA = "translation_example_data";
inline constexpr const char* PROMPT_DICTIONARY_SWITCH = "prompt_dictionary_switch";
inline constexpr const char* PROMPT_DICTIONARY_DATA = "prompt_dictionary_data";
inline constexpr const char* EXCLUSION_LIST_SWITCH = "exclusion_list_switch";
inline constexpr const char* EXCLUSION_LIST_DATA = "exclusion_list_data";
inline constexpr const char* PRE_TRANSLATION_SWITCH = "pre_translation_switch";
inline constexpr const char* PRE_TRANSLATION_DATA = "pre_translation_data";
inline constexpr const char* POST_TRANSLATION_SWITCH = "post_translation_switch";
inline constexpr const char* POST_TRANSLATION_DATA = "post_translation_data";
inline constexpr const char* POLISHING_MODE_SELECTION = "polishing_mode_selection";
inline constexpr const char* POLISHING_PRE_LINE_COUNTS = "polishing_pre_line_counts";
inline constexpr const char* POLISHING_PROMPT_SELECTION = "polishing_prompt_selection";
inline constexpr const char* POLISHING_USER_PROMPT_DATA = "polishing_user_prompt_data";
inline constexpr const char* POLISHING_STYLE_SWITCH = "polishing_style_switch";
inline constexpr const char* POLISHING_STYLE_CONTENT = "polishing_style_content";
inline constexpr const char* PLUGINS_ENABLE = "plugins_enable";
inline constexpr const char* API_SETTINGS = "api_settings";
// No default: built from the platform preset and the user's own platforms.
inline constexpr const char* PLATFORMS = "platforms";
// No default: written by the update manager when the user postpones an installation.
inline constexpr const char* PENDING_UPDATE_FILE = "pending_update_file";
} // namespace config_key

// Every setting that has a default, with it, in one map (in the order of the settings pages).
const Json& config_defaults();

// The defaults of the named keys, for the `default_config` of the component owning them.
// Throws std::out_of_range for a key without a default.
Json config_defaults_for(std::initializer_list<const char*> keys);

// The value of a setting: the stored one when it has the default's type, else the default.
// Keys without a default yield the stored value or null.
Json config_value(const Json& config, const char* key);

} // namespace lirane
