#pragma once

namespace lirane {

// The two kinds of task; the values are stored in events and settings.
enum class TaskType : int {
    TRANSLATION = 1000,
    POLISH = 2000,
};

} // namespace lirane
