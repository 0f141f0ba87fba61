#pragma once

#include "Base/Json.h"
#include "ModuleFolders/Cache/RecordLock.h"

#include <cstdint>
#include <memory>
#include <string>

namespace lirane {

// Progress of the last task. The task executor updates the counters inside atomic_scope();
// the fields are plain so a scope can read and change several of them together.
class CacheProjectStatistics : public LockedRecord {
public:
    // start_time is now.
    CacheProjectStatistics();

    std::int64_t total_requests = 0;
    std::int64_t error_requests = 0;
    double start_time = 0.0; // seconds since the epoch
    std::int64_t total_line = 0;
    std::int64_t line = 0;
    std::int64_t token = 0;
    std::int64_t total_completion_tokens = 0;
    double time = 0.0; // seconds since start_time at the last update

    static double now();

    Json to_dict() const;
    void write_json(std::string& out) const;
    static std::shared_ptr<CacheProjectStatistics>
    from_dict(const Json& dict, const std::string& where = "stats_data");
};

using CacheProjectStatisticsPtr = std::shared_ptr<CacheProjectStatistics>;

} // namespace lirane
