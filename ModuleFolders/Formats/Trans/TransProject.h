#pragma once

#include "Base/JsonDocument.h"

#include <string>
#include <string_view>
#include <vector>

namespace lirane {

// The members an item of a .trans project carries, to find its row again when writing.
inline constexpr const char* TRANS_CATEGORY = "file_category";
inline constexpr const char* TRANS_DATA_INDEX = "data_index";
inline constexpr const char* TRANS_TAGS = "tags";
inline constexpr const char* TRANS_SPEAKER = "name";

// One file category of a Translator++ project (one game file): its rows and the lists that
// run beside them, as nodes of the parsed document.
struct TransCategory {
    std::string name;
    const JsonNode* object = nullptr;
    const JsonNode* data = nullptr;
    std::vector<const JsonNode*> rows;
    // The "tags" member's value, whatever it holds; null when the category has none.
    const JsonNode* tags = nullptr;
    // The entries of "tags", "context" and "parameters" (empty when a list is missing).
    std::vector<const JsonNode*> tag_entries;
    std::vector<const JsonNode*> contexts;
    std::vector<const JsonNode*> parameters;
};

// The categories of project.files in document order. A document without a "project" object
// holding a "files" object, or a category that is not an object with a "data" list, is not a
// Translator++ project: the error names the file and the line and column of the place.
std::vector<TransCategory> trans_categories(const JsonDocument& document,
                                            std::string_view file_name);

// The value of an object's member, or null.
const JsonNode* trans_member(const JsonDocument& document, const JsonNode& object,
                             std::string_view name);

// The elements of a list, or none when the node is missing or not a list.
std::vector<const JsonNode*> trans_elements(const JsonDocument& document, const JsonNode* list);

// The i-th entry of a parallel list, or null when the list is shorter.
inline const JsonNode* trans_entry(const std::vector<const JsonNode*>& list, std::size_t i) {
    return i < list.size() ? list[i] : nullptr;
}

} // namespace lirane
