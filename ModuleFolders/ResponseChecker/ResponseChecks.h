#pragma once

#include "Base/Json.h"

#include <string>

namespace lirane::response_checks {

// Each check is true when the answer passes it. `response_dict` is the extracted answer (still
// numbered), `source_text_dict` the chunk as sent; both keyed "0", "1", ...

// Basic checks.
bool contains_special_chars(const std::string& response_str);
bool check_text_line_count(const Json& source_text_dict, const Json& response_dict);
bool check_empty_response(const Json& response_dict);
bool check_dict_order(const Json& source_text_dict, const Json& response_dict);

// Advanced checks.
bool check_multiline_text(const Json& source_text_dict, const Json& response_dict);
bool check_dicts_equal(const Json& source_text_dict, const Json& response_dict);
bool detecting_remaining_original_text(const Json& source_text_dict, const Json& response_dict,
                                       const std::string& source_lang);
bool check_reply_format(const Json& source_text_dict, const Json& response_dict);
bool check_placeholders_exist(const Json& placeholder_order, const Json& response_dict);

// The residue check's cleaning of one run of source-language text: punctuation removed.
std::string remove_punctuation(const std::string& text);

} // namespace lirane::response_checks
