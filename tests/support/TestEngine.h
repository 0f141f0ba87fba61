#pragma once

#include "ModuleFolders/Engine/Engine.h"

#include <chrono>

namespace lirane::test {

// The engine as the program builds it, reading the settings store, with waits short enough
// for tests.
inline constexpr TaskTimings FAST_TIMINGS{
    std::chrono::milliseconds(0), std::chrono::milliseconds(100), std::chrono::milliseconds(10),
    std::chrono::milliseconds(10)};

inline EngineOptions
fast_engine(TaskTimings timings = FAST_TIMINGS,
            std::chrono::milliseconds save_interval = std::chrono::milliseconds(50)) {
    return {.task_timings = timings, .save_interval = save_interval};
}

} // namespace lirane::test
