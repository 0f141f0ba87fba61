#pragma once

#include <string>

namespace lirane::ui {

// The number of this process's threads whose name begins with `prefix` (the task pool names
// its workers "translator-N"). 0 where the system does not list threads by name.
int count_live_threads(const std::string& prefix);

} // namespace lirane::ui
