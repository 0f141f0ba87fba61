/*
 * Picks a mutex by the address's remainder, so one record gets the same lock each time.
 */
#include "ModuleFolders/Cache/RecordLock.h"

#include <array>
#include <cstdint>

namespace lirane {

std::recursive_mutex& record_lock_for(const void* record) {
    static std::array<std::recursive_mutex, RECORD_LOCK_POOL_SIZE> pool;
    return pool[reinterpret_cast<std::uintptr_t>(record) % RECORD_LOCK_POOL_SIZE];
}

} // namespace lirane
