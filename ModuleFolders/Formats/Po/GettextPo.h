#pragma once

#include <mutex>

namespace lirane {

// libgettextpo keeps its error handler and its scanner in global state: every use of the
// library holds this lock.
std::unique_lock<std::mutex> lock_gettextpo();

} // namespace lirane
