#pragma once

#include <string>

namespace lirane::ui {

// The number of distinct names of this process's threads that begin with `prefix` (the task
// pool names its workers "translator-N"; threads they start inherit their name). 0 where the system
// does not list threads by name.
int count_live_threads(const std::string& prefix);

} // namespace lirane::ui
