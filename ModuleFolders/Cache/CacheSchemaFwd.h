#pragma once

namespace lirane::cache_dict {

// The field list of a cache record kind (CacheSchema.h); a friend of the record, so the list
// can name its members.
template <class Record>
struct CacheSchema;

} // namespace lirane::cache_dict
