#pragma once

#include <cstddef>
#include <string_view>

namespace lirane {

// Token counts (cl100k_base) remembered per distinct text for the life of the process, so
// re-chunking a project, or a reloaded copy of it, never encodes a text twice, nor the system
// prompt that the units of a task share. Texts are keyed by a 64-bit hash instead of a copy
// of the text: a collision could only shift one chunk boundary or one request's estimate, and
// the memo stays small beside a hundred-thousand-item project. Thread-safe.
std::size_t memoised_token_count(std::string_view text);

} // namespace lirane
