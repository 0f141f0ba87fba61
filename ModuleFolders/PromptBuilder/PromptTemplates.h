#pragma once

#include <string>

namespace lirane {

// A base prompt file under Resource/Prompt, read once per process with the white space around
// it trimmed. A missing file throws std::runtime_error naming it.
const std::string& load_prompt_template(const std::string& path);

// Every "{source_language}" and "{target_language}" replaced by the display names of the two
// languages: the Chinese names for a Chinese target, the English ones otherwise.
std::string replace_language_placeholders(std::string prompt, const std::string& source_lang,
                                          const std::string& target_language);

} // namespace lirane
