#include "UserInterface/EditView/LiveThreads.h"

#include <filesystem>
#include <fstream>

namespace lirane::ui {

// Linux lists the threads of a process under /proc/self/task, each with its name in "comm".
int count_live_threads(const std::string& prefix) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator tasks("/proc/self/task", ec);
    if (ec)
        return 0;
    int count = 0;
    for (const auto& task : tasks) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        // A thread that ended since the listing has no comm any more and is not counted.
        if (std::getline(comm, name) && name.starts_with(prefix))
            ++count;
    }
    return count;
}

} // namespace lirane::ui
