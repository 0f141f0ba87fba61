#include "ModuleFolders/Cache/CacheProjectStatistics.h"

#include "ModuleFolders/Cache/CacheDictFields.h"
#include "ModuleFolders/Cache/CacheTypes.h"

#include <chrono>

namespace lirane {

using namespace cache_dict;

double CacheProjectStatistics::now() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

CacheProjectStatistics::CacheProjectStatistics() : start_time(now()) {}

Json CacheProjectStatistics::to_dict() const {
    auto lock = atomic_scope();
    return Json{{"total_requests", total_requests},
                {"error_requests", error_requests},
                {"start_time", start_time},
                {"total_line", total_line},
                {"line", line},
                {"token", token},
                {"total_completion_tokens", total_completion_tokens},
                {"time", time}};
}

void CacheProjectStatistics::write_json(std::string& out) const {
    auto lock = atomic_scope();
    out += "{\"total_requests\":";
    append_integer(out, total_requests);
    out += ",\"error_requests\":";
    append_integer(out, error_requests);
    out += ",\"start_time\":";
    append_double(out, start_time);
    out += ",\"total_line\":";
    append_integer(out, total_line);
    out += ",\"line\":";
    append_integer(out, line);
    out += ",\"token\":";
    append_integer(out, token);
    out += ",\"total_completion_tokens\":";
    append_integer(out, total_completion_tokens);
    out += ",\"time\":";
    append_double(out, time);
    out += '}';
}

std::shared_ptr<CacheProjectStatistics>
CacheProjectStatistics::from_dict(const Json& dict, const std::string& where) {
    if (!dict.is_object()) {
        throw CacheFormatError(where + ": expected an object, found " + dict.type_name());
    }
    auto stats = std::make_shared<CacheProjectStatistics>();
    auto integer = [&](const char* key, std::int64_t& field) {
        if (const auto& value = member(dict, key); !value.is_null()) {
            field = to_integer_field(value, path_of(where, key));
        }
    };
    integer("total_requests", stats->total_requests);
    integer("error_requests", stats->error_requests);
    integer("total_line", stats->total_line);
    integer("line", stats->line);
    integer("token", stats->token);
    integer("total_completion_tokens", stats->total_completion_tokens);
    if (const auto& value = member(dict, "start_time"); !value.is_null()) {
        stats->start_time = to_number_field(value, path_of(where, "start_time"));
    }
    stats->time = to_number_field(member(dict, "time"), path_of(where, "time"));
    return stats;
}

} // namespace lirane
