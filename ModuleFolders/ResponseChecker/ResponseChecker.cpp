#include "ModuleFolders/ResponseChecker/ResponseChecker.h"

#include "Base/ConfigKeys.h"
#include "ModuleFolders/ResponseChecker/ResponseChecks.h"

#include <optional>

namespace lirane {

namespace {

using namespace response_checks;

bool check_enabled(const Json& config, const char* check) {
    const Json switches = config_value(config, config_key::RESPONSE_CHECK_SWITCH);
    const auto found = switches.find(check);
    return found != switches.end() && found->is_boolean() && found->get<bool>();
}

// Steps 1 to 5, shared by translation and polishing; only the line-feed message differs.
std::optional<ResponseChecker::Result>
structural_failure(const Json& config, const std::string& response_str, const Json& response_dict,
                   const Json& source_text_dict, const char* newline_message) {
    if (!contains_special_chars(response_str)) {
        return ResponseChecker::Result{false,
                                       "模型已拒绝翻译或格式错误，回复内容：\n" + response_str};
    }
    if (!check_text_line_count(source_text_dict, response_dict)) {
        return ResponseChecker::Result{false, "【行数错误】 - 行数不一致"};
    }
    if (!check_empty_response(response_dict)) {
        return ResponseChecker::Result{false, "【行数错误】 - 行数无法对应"};
    }
    if (!check_dict_order(source_text_dict, response_dict)) {
        return ResponseChecker::Result{false, "【行数错误】 - 出现错行串行"};
    }
    if (check_enabled(config, "newline_character_count_check") &&
        !check_multiline_text(source_text_dict, response_dict)) {
        return ResponseChecker::Result{false, newline_message};
    }
    return std::nullopt;
}

const ResponseChecker::Result PASSED{true, "检查无误"};

} // namespace

ResponseChecker::Result ResponseChecker::check_response_content(
    const Json& config, const Json& placeholder_order, const std::string& response_str,
    const Json& response_dict, const Json& source_text_dict, const std::string& source_lang) {
    if (auto failure = structural_failure(config, response_str, response_dict, source_text_dict,
                                          "【换行符数】 - 译文换行符数量不一致")) {
        return *failure;
    }
    if (check_enabled(config, "return_to_original_text_check") &&
        !check_dicts_equal(source_text_dict, response_dict)) {
        return {false, "【返回原文】 - 译文与原文完全相同"};
    }
    if (check_enabled(config, "residual_original_text_check") &&
        !detecting_remaining_original_text(source_text_dict, response_dict, source_lang)) {
        return {false, "【翻译残留】 - 译文中残留部分原文"};
    }
    if (check_enabled(config, "reply_format_check") &&
        !check_reply_format(source_text_dict, response_dict)) {
        return {false, "【格式错误】 - 回复格式与原文格式不匹配（单行/多行）"};
    }
    if (!check_placeholders_exist(placeholder_order, response_dict)) {
        return {false, "【自动处理】 - 未正确保留全部的占位符"};
    }
    return PASSED;
}

ResponseChecker::Result
ResponseChecker::check_polish_response_content(const Json& config, const std::string& response_str,
                                               const Json& response_dict,
                                               const Json& source_text_dict) {
    if (auto failure = structural_failure(config, response_str, response_dict, source_text_dict,
                                          "【换行符数】 - 换行符数量不一致")) {
        return *failure;
    }
    return PASSED;
}

} // namespace lirane
