/*
 * Hands out ownership of one mutex shared by all callers.
 */
#include "ModuleFolders/Formats/Po/GettextPo.h"

namespace lirane {

std::unique_lock<std::mutex> lock_gettextpo() {
    static std::mutex mutex;
    return std::unique_lock(mutex);
}

} // namespace lirane
