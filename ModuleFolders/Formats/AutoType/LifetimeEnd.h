#pragma once

#include <set>
#include <stdexcept>
#include <string>

namespace lirane {

// Ends the lifetime of every started inner reader or writer, even when one of them fails;
// the failures are reported together afterwards. `find(type)` gives the object of a type.
template <class Find>
void end_started(std::set<std::string>& started, const char* what, Find find) {
    std::string failures;
    for (const auto& type : started) {
        try {
            find(type)->exit();
        } catch (const std::exception& failure) {
            failures += std::string(failures.empty() ? "" : "\n") + "释放" + what +
                        "失败: " + failure.what();
        }
    }
    started.clear();
    if (!failures.empty()) {
        throw std::runtime_error("释放时发生异常:\n" + failures);
    }
}

} // namespace lirane
