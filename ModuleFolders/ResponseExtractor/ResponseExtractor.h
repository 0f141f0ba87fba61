#pragma once

#include "Base/Json.h"

#include <optional>
#include <string>
#include <vector>

namespace lirane {

// Turns a model's answer into a map that lines up with the chunk that was sent: one entry per
// chunk key holding the item's answer with its numbering still attached, multi-line items
// reassembled from their numbered sub-lines. Surplus lines go under one extra key (the highest
// chunk key plus one) so that the checks can see them.
class ResponseExtractor {
public:
    // Never throws: a failure is reported on the console and gives an empty map.
    static Json text_extraction(const Json& source_text_dict, const std::string& response_content);

    // The same keys with the numbering taken off every line.
    static Json remove_numbered_prefix(const Json& translation_text_dict);

    // The steps, in the order text_extraction runs them.
    // Nothing when the answer has no <textarea> element.
    static std::optional<std::vector<std::string>>
    label_text_extraction(const Json& source_text_dict, const std::string& response_content);
    static std::vector<std::string> extract_text_to_dict(const std::string& block);
    static std::vector<std::string> extract_multiline_content(const std::string& content);
    static std::vector<std::size_t> count_newlines_in_dict_values(const Json& source_text_dict);
    static Json generate_text_by_newlines(const Json& source_text_dict,
                                          const std::vector<std::string>& items);
};

} // namespace lirane
