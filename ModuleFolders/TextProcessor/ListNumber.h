#pragma once

#include <string>

namespace lirane {

// A text that begins with a list number such as "12." would be read as the prompt's own
// numbering; it travels as "【12】" instead and is turned back after the answer.
std::string digital_sequence_preprocessing(const std::string& text);
std::string digital_sequence_recovery(const std::string& text);

} // namespace lirane
