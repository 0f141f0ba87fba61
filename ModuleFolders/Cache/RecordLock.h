#pragma once

#include <cstddef>
#include <mutex>

namespace lirane {

// Records of a project (items, files, the project, its statistics) are guarded by re-entrant
// locks from one pool, chosen by the record's address: a project of a hundred thousand items
// needs no hundred thousand mutexes. Unrelated records may share a lock, which only adds
// contention. Lock order: project, then file, then item.
inline constexpr std::size_t RECORD_LOCK_POOL_SIZE = 997;

std::recursive_mutex& record_lock_for(const void* record);

class LockedRecord {
public:
    // Holds the record's lock for a block of reads and writes of several fields.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> atomic_scope() const {
        return std::unique_lock(record_lock_for(this));
    }

protected:
    LockedRecord() = default;
    // Records are shared by pointer; copying one would silently change its lock.
    LockedRecord(const LockedRecord&) = delete;
    LockedRecord& operator=(const LockedRecord&) = delete;
};

} // namespace lirane
