#pragma once

#include "Base/Json.h"
#include "ModuleFolders/Cache/RecordLock.h"

#include <string>

namespace lirane {

// The free per-format values of a record. Kept as null until the first value is set, so
// the many records without extras cost no allocation. Not locked itself: the owning record
// guards it.
class ExtraMap {
public:
    // A null value is ignored: an existing value stays.
    void set(const std::string& key, Json value);
    Json get(const std::string& key, Json fallback = nullptr) const;
    // Throws std::out_of_range naming the key when it is missing.
    const Json& require(const std::string& key) const;
    bool contains(const std::string& key) const {
        return values_.is_object() && values_.contains(key);
    }
    void erase(const std::string& key);

    // The values as a JSON object (empty when none was set).
    Json to_json() const { return values_.is_object() ? values_ : Json::object(); }
    // Replaces the values with the members of an object, copied as they are.
    void assign(const Json& object);
    bool empty() const { return !values_.is_object() || values_.empty(); }
    // Appends the compact JSON object.
    void write_json(std::string& out) const;

private:
    Json values_;
};

// A record with a map of per-format values, each access under the record's lock.
class RecordWithExtra : public LockedRecord {
public:
    // A null value is ignored: an existing value stays.
    void set_extra(const std::string& key, Json value);
    Json get_extra(const std::string& key, Json fallback = nullptr) const;
    // Throws std::out_of_range naming the key when it is missing.
    Json require_extra(const std::string& key) const;
    Json extra() const;
    void set_extra_map(const Json& extra);

protected:
    ExtraMap extra_;
};

} // namespace lirane
