#pragma once

#include "Base/Json.h"

#include <string>

namespace lirane {

// The stored platform entries as the platform pages read and change them: one entry at a
// time, each change saved at once (keys go to the credential store, as every save does).
class PlatformStore {
public:
    // The stored entry of `tag` with its `tag` set; an empty map when there is no such platform.
    static Json entry(const std::string& tag);
    static Json entry_in(const Json& config, const std::string& tag);

    // Writes the members of `fields` into the stored entry and saves. Returns false and saves
    // nothing when the platform is gone.
    static bool set_fields(const std::string& tag, const Json& fields);
    static bool set_field(const std::string& tag, const std::string& field, Json value);

    // Whether the entry's `key_in_settings` lets the user edit `field`.
    static bool is_editable(const Json& entry, const std::string& field);
};

} // namespace lirane
