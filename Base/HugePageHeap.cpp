#include "Base/HugePageHeap.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace lirane {

void use_huge_page_heap([[maybe_unused]] char** argv) {
#if defined(__GLIBC__) && defined(__linux__)
    constexpr const char* TUNABLE = "glibc.malloc.hugetlb";
    const char* current = std::getenv("GLIBC_TUNABLES");
    const std::string tunables = current ? current : "";
    if (tunables.find(TUNABLE) != std::string::npos) {
        return; // already set: by us before the restart, or by the user on purpose
    }
    const std::string updated =
        (tunables.empty() ? std::string() : tunables + ":") + TUNABLE + "=1";
    if (::setenv("GLIBC_TUNABLES", updated.c_str(), 1) != 0) {
        return;
    }
    ::execv("/proc/self/exe", argv);
    // Still here: the restart failed; go on with the ordinary heap.
#endif
}

} // namespace lirane
