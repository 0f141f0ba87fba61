#include "UserInterface/EditView/LiveThreads.h"

#include <filesystem>
#include <fstream>
#include <set>

namespace lirane::ui {

// Linux lists the threads of a process under /proc/self/task, each with its name in "comm".
int count_live_threads(const std::string& prefix) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator tasks("/proc/self/task", ec);
    if (ec)
        return 0;
    // Distinct names: a thread a worker starts (the network library's name resolver, for
    // one) inherits the worker's name and is not another worker.
    std::set<std::string> names;
    for (const auto& task : tasks) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        // A thread that ended since the listing has no comm any more and is not counted.
        if (std::getline(comm, name) && name.starts_with(prefix))
            names.insert(std::move(name));
    }
    return static_cast<int>(names.size());
}

} // namespace lirane::ui
