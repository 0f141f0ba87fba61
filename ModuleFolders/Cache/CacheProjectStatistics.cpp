/*
 * Gives the statistics record its clock and its JSON forms, the latter through the shared record
 * walkers.
 */
#include "ModuleFolders/Cache/CacheProjectStatistics.h"

#include "ModuleFolders/Cache/CacheRecordJson.h"

#include <chrono>

namespace lirane {

using namespace cache_dict;

double CacheProjectStatistics::now() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// from_dict builds its record through this constructor too, so a missing or null start_time keeps
// the moment of loading.
CacheProjectStatistics::CacheProjectStatistics() : start_time(now()) {}

Json CacheProjectStatistics::to_dict() const {
    return record_to_dict(*this, false);
}

void CacheProjectStatistics::write_json(std::string& out) const {
    write_record(out, *this);
}

std::shared_ptr<CacheProjectStatistics>
CacheProjectStatistics::from_dict(const Json& dict, const std::string& where) {
    return record_from_dict<CacheProjectStatistics>(dict, where);
}

} // namespace lirane
