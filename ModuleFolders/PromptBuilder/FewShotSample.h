#pragma once

#include "Base/Json.h"

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace lirane {

// The few-shot example pair shown before a chunk: the chunk's own lines with every run of the
// source language masked by a neutral sample word, so the model sees the chunk's shape (codes,
// markup, numbering) without a ready-made translation.
namespace few_shot {

// (example source text, example translation text), numbered like a chunk; both empty when the
// source language has no sample word.
std::pair<std::string, std::string> build_translation_sample(const Json& source_text_dict,
                                                             const std::string& source_lang,
                                                             const std::string& target_language);

// The masked lists for a source language with a letter pattern (not English), each cut to
// its first `max_items`.
std::pair<std::vector<std::string>, std::vector<std::string>>
build_adaptive_translation_sample(const Json& source_text_dict, const std::string& source_language,
                                  const std::string& target_language,
                                  std::size_t max_items = std::numeric_limits<std::size_t>::max());

// Keeps the first of every group of items made of nearly the same characters.
std::vector<std::string> clean_list(const std::vector<std::string>& items);

// Sample word plus counter becomes sample word, item letter, "-" and a running number.
std::vector<std::string> replace_and_increment(const std::vector<std::string>& items,
                                               const std::string& sample_word);

} // namespace few_shot
} // namespace lirane
