#pragma once

#include "Base/Json.h"

#include <stop_token>
#include <string>
#include <vector>

namespace lirane {

// Fills the empty translations of the glossary: the terms without one go to the translation
// platform in groups of 50, one numbered term per line, through the chunk pipeline (limiter,
// key rotation), and come back in a textarea block.
class GlossaryTranslator {
public:
    static constexpr std::size_t GROUP_SIZE = 50;

    // `settings`: the settings snapshot of the job. `payload`: the GLOSS_TASK_START payload
    // ({"prompt_dictionary_data": rows}). Returns the GLOSS_TASK_DONE payload: status "null"
    // (nothing to translate, rows as received), "success" (every row, with the new translations) or
    // "error" (with a message and no rows; the job stops at the first group that fails). Never
    // throws.
    static Json run(const Json& settings, const Json& payload, std::stop_token stop = {});

    // The translations of one group's answer: the last textarea block, one per line, without
    // their numbers. Throws std::runtime_error when there is no block or the number of lines
    // is not `expected`.
    static std::vector<std::string> parse_answer(const std::string& answer, std::size_t expected);
};

} // namespace lirane
