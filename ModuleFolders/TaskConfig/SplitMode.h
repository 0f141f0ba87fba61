#pragma once

#include "Base/Json.h"

namespace lirane {

// How a task cuts the lines still to do into requests.
enum class SplitMode { LINES, TOKENS };

// The mode a task uses: by tokens when tokens_limit_switch is on, else by lines. The settings
// page keeps lines_limit_switch the opposite, but a hand-edited file may hold both on or both
// off; this one rule decides for the task and for what the page shows.
SplitMode split_mode(const Json& settings);

} // namespace lirane
