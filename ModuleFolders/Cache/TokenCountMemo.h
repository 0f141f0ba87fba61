#pragma once

#include <cstddef>
#include <string_view>

namespace lirane {

// Token counts (cl100k_base) remembered per distinct text for the life of the process, for
// long texts counted again and again, such as the system prompt that the units of a task
// share. (An item keeps its own count.) Texts are keyed by a 64-bit hash instead of a copy
// of the text: a collision could only shift one chunk boundary or one request's estimate, and
// the memo stays small beside a hundred-thousand-item project. Thread-safe.
std::size_t memoised_token_count(std::string_view text);

} // namespace lirane
