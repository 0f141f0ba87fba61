/*
 * Runs the checks of response_checks over one answer and turns the first failure into a message.
 * Each check returns true when the answer passes. structural_failure holds the steps common to
 * translation and polishing and gives no value when all of them pass; check_response_content then
 * adds its own. The order matters, because later steps build on what earlier ones have
 * established.
 */
#include "ModuleFolders/ResponseChecker/ResponseChecker.h"

#include "Base/ConfigKeys.h"
#include "ModuleFolders/ResponseChecker/ResponseChecks.h"

#include <optional>

namespace lirane {

namespace {

using namespace response_checks;

bool switch_on(const Json& switches, const char* check) {
    const auto found = switches.find(check);
    return found != switches.end() && found->is_boolean() && found->get<bool>();
}

// Steps 1 to 5, shared by translation and polishing; only the line-feed message differs.
std::optional<ResponseChecker::Result> structural_failure(const ResponseCheckSwitches& checks,
                                                          const std::string& response_str,
                                                          const Json& response_dict,
                                                          const Json& source_text_dict,
                                                          const char* newline_message) {
    // The raw reply is tested first, so when it holds none of the expected marks the message can
    // quote what the model said instead of reporting a line count.
    if (!contains_special_chars(response_str)) {
        return ResponseChecker::Result{false,
                                       "模型已拒绝翻译或格式错误，回复内容：\n" + response_str};
    }
    // From here on both maps are known to be non-empty, of equal size and keyed "0", "1" and so on
    // in the answer, which is what the order check counts through.
    if (!check_text_line_count(source_text_dict, response_dict)) {
        return ResponseChecker::Result{false, "【行数错误】 - 行数不一致"};
    }
    if (!check_empty_response(response_dict)) {
        return ResponseChecker::Result{false, "【行数错误】 - 行数无法对应"};
    }
    if (!check_dict_order(source_text_dict, response_dict)) {
        return ResponseChecker::Result{false, "【行数错误】 - 出现错行串行"};
    }
    // The only structural step with a switch; the caller supplies the message.
    if (checks.newline_count && !check_multiline_text(source_text_dict, response_dict)) {
        return ResponseChecker::Result{false, newline_message};
    }
    return std::nullopt;
}

const ResponseChecker::Result PASSED{true, "检查无误"};

} // namespace

ResponseCheckSwitches ResponseCheckSwitches::from(const Json& settings) {
    // All four members are set below, so the defaults in the struct apply only to an object made
    // without this function.
    const Json switches = setting_value(settings, config_key::RESPONSE_CHECK_SWITCH);
    return {.newline_count = switch_on(switches, "newline_character_count_check"),
            .return_to_original = switch_on(switches, "return_to_original_text_check"),
            .residual_original = switch_on(switches, "residual_original_text_check"),
            .reply_format = switch_on(switches, "reply_format_check")};
}

ResponseChecker::Result ResponseChecker::check_response_content(const ResponseCheckSwitches& checks,
                                                                const Json& placeholder_order,
                                                                const std::string& response_str,
                                                                const Json& response_dict,
                                                                const Json& source_text_dict,
                                                                const std::string& source_lang) {
    if (auto failure = structural_failure(checks, response_str, response_dict, source_text_dict,
                                          "【换行符数】 - 译文换行符数量不一致")) {
        return *failure;
    }
    // Despite its name, check_dicts_equal returns true when the texts differ enough, so the
    // negation here means that the answer is nearly the source.
    if (checks.return_to_original && !check_dicts_equal(source_text_dict, response_dict)) {
        return {false, "【返回原文】 - 译文与原文完全相同"};
    }
    if (checks.residual_original &&
        !detecting_remaining_original_text(source_text_dict, response_dict, source_lang)) {
        return {false, "【翻译残留】 - 译文中残留部分原文"};
    }
    if (checks.reply_format && !check_reply_format(source_text_dict, response_dict)) {
        return {false, "【格式错误】 - 回复格式与原文格式不匹配（单行/多行）"};
    }
    // This step has no switch. It comes last, so a lost placeholder is reported only if nothing
    // else was wrong.
    if (!check_placeholders_exist(placeholder_order, response_dict)) {
        return {false, "【自动处理】 - 未正确保留全部的占位符"};
    }
    return PASSED;
}

ResponseChecker::Result ResponseChecker::check_polish_response_content(
    const ResponseCheckSwitches& checks, const std::string& response_str, const Json& response_dict,
    const Json& source_text_dict) {
    // Polishing skips the similarity and residue checks, which compare the answer with its source,
    // as well as the format and placeholder checks.
    if (auto failure = structural_failure(checks, response_str, response_dict, source_text_dict,
                                          "【换行符数】 - 换行符数量不一致")) {
        return *failure;
    }
    return PASSED;
}

} // namespace lirane
