#include "Base/ConfigKeys.h"

#include <stdexcept>

namespace lirane {

namespace {

Json build_defaults() {
    using namespace config_key;
    Json d = Json::object();
    // Application and window.
    d[THEME] = "light";
    d[INTERFACE_LANGUAGE_SETTING] = "简中";
    d[SCALE_FACTOR] = "AUTO";
    d[FONT_HINTING] = true;
    d[AUTO_CHECK_UPDATE] = true;
    d[PROXY_ENABLE] = false;
    d[PROXY_URL] = "";
    // Project input and output.
    d[LABEL_INPUT_EXCLUDE_RULE] = "";
    d[TRANSLATION_PROJECT] = "AutoType";
    d[LABEL_INPUT_PATH] = "./input";
    d[LABEL_OUTPUT_PATH] = "./output";
    d[POLISHING_OUTPUT_PATH] = "./polish_output";
    d[AUTO_SET_OUTPUT_PATH] = true;
    d[OUTPUT_FILENAME_SUFFIX] = "_translated";
    d[BILINGUAL_TEXT_ORDER] = "translation_first";
    d[RESPONSE_CONVERSION_TOGGLE] = false;
    d[OPENCC_PRESET] = "s2t";
    d[KEEP_ORIGINAL_ENCODING] = false;
    // Task.
    d[LINES_LIMIT_SWITCH] = false;
    d[TOKENS_LIMIT_SWITCH] = true;
    d[LINES_LIMIT] = 10;
    d[TOKENS_LIMIT] = 1024;
    d[USER_THREAD_COUNTS] = 0;
    d[REQUEST_TIMEOUT] = 120;
    d[ROUND_LIMIT] = 10;
    // Translation prompt.
    d[SOURCE_LANGUAGE] = "auto";
    d[TARGET_LANGUAGE] = "chinese_simplified";
    d[PRE_LINE_COUNTS] = 0;
    d[FEW_SHOT_AND_EXAMPLE_SWITCH] = true;
    d[AUTO_PROCESS_TEXT_CODE_SEGMENT] = false;
    d[RESPONSE_CHECK_SWITCH] = {
        {"return_to_original_text_check", true},
        {"residual_original_text_check", true},
        {"newline_character_count_check", true},
        {"reply_format_check", false},
    };
    d[TRANSLATION_PROMPT_SELECTION] = {{"last_selected_id", 100}, {"prompt_content", ""}};
    d[TRANSLATION_USER_PROMPT_DATA] = Json::array();
    d[CHARACTERIZATION_SWITCH] = false;
    d[CHARACTERIZATION_DATA] = Json::array({{
        {"original_name", "遠坂凛"},
        {"translated_name", "远坂凛"},
        {"gender", "女"},
        {"age", "17岁"},
        {"personality", "骄傲好强，表面冷淡，内心温柔"},
        {"speech_style", "说话干脆利落，偶尔带点挖苦"},
        {"additional_info", "魔术师，擅长宝石魔术"},
    }});
    d[WORLD_BUILDING_SWITCH] = false;
    d[WORLD_BUILDING_CONTENT] =
        "故事发生在魔法世界，到三十岁还保持童真，就可以学会大火球魔法，成为魔法师。";
    d[WRITING_STYLE_SWITCH] = false;
    d[WRITING_STYLE_CONTENT] =
        "根据原文语境，可以适当调整，使表达更生动形象，提升译文的冲击力与张力";
    d[TRANSLATION_EXAMPLE_SWITCH] = false;
    d[TRANSLATION_EXAMPLE_DATA] = Json::array();
    // Rule tables.
    d[PROMPT_DICTIONARY_SWITCH] = false;
    d[PROMPT_DICTIONARY_DATA] = Json::array();
    d[EXCLUSION_LIST_SWITCH] = false;
    d[EXCLUSION_LIST_DATA] = Json::array();
    d[PRE_TRANSLATION_SWITCH] = false;
    d[PRE_TRANSLATION_DATA] = Json::array();
    d[POST_TRANSLATION_SWITCH] = false;
    d[POST_TRANSLATION_DATA] = Json::array();
    // Polishing.
    d[POLISHING_MODE_SELECTION] = "translated_text_polish";
    d[POLISHING_PRE_LINE_COUNTS] = 0;
    d[POLISHING_PROMPT_SELECTION] = {{"last_selected_id", 10001}, {"prompt_content", ""}};
    d[POLISHING_USER_PROMPT_DATA] = Json::array();
    d[POLISHING_STYLE_SWITCH] = false;
    d[POLISHING_STYLE_CONTENT] = "根据原文语境，可以适当调整，使表达更生动形象，提升冲击力与张力";
    // Plugins and platforms.
    d[PLUGINS_ENABLE] = Json::object();
    d[API_SETTINGS] = {{"translate", nullptr}, {"polish", nullptr}};
    return d;
}

bool same_kind(const Json& a, const Json& b) {
    if (a.is_number() && b.is_number()) {
        return true;
    }
    return a.type() == b.type();
}

} // namespace

const Json& config_defaults() {
    static const Json defaults = build_defaults();
    return defaults;
}

Json config_defaults_for(std::initializer_list<const char*> keys) {
    Json subset = Json::object();
    for (const char* key : keys) {
        const auto found = config_defaults().find(key);
        if (found == config_defaults().end()) {
            throw std::out_of_range(std::string("the setting ") + key + " has no default");
        }
        subset[key] = *found;
    }
    return subset;
}

Json config_value(const Json& config, const char* key) {
    const auto& defaults = config_defaults();
    const auto stored = config.is_object() ? config.find(key) : config.end();
    const auto fallback = defaults.find(key);
    if (fallback == defaults.end()) {
        return stored != config.end() ? *stored : Json();
    }
    // api_settings holds nulls by default; any stored value of a key whose default is null
    // is accepted as it is.
    if (stored != config.end() && (fallback->is_null() || same_kind(*stored, *fallback))) {
        return *stored;
    }
    return *fallback;
}

} // namespace lirane
