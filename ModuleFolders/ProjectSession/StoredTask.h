#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace lirane {

// What the statistics file of an output folder says about the last task.
struct StoredTask {
    bool exists = false;     // a task was recorded (its total line count is not 0)
    bool unfinished = false; // it stopped before its last line
    std::string project_name;
};

// Reads <output folder>/cache/ProjectStatistics.json. Nothing when the file is missing, stays
// empty or cannot be read after three attempts (a save may be replacing it right now; the
// reasons go to the console). `retry_delay` is the first pause between attempts.
std::optional<StoredTask>
read_stored_task(const std::filesystem::path& output_folder,
                 std::chrono::milliseconds retry_delay = std::chrono::milliseconds(100));

} // namespace lirane
