/*
 * Reads and changes single platform entries inside the stored configuration. Lookups go through
 * entry_in, and set_fields uses its empty answer to refuse a write to a platform that is gone. No
 * entry is kept between calls: entry and set_fields load the configuration anew each time.
 */
#include "UserInterface/Platform/PlatformStore.h"

#include "Base/Base.h"
#include "Base/ConfigKeys.h"

namespace lirane {

Json PlatformStore::entry_in(const Json& config, const std::string& tag) {
    const auto platforms = config.find(config_key::PLATFORMS);
    if (platforms == config.end() || !platforms->is_object()) {
        return Json::object();
    }
    const auto found = platforms->find(tag);
    if (found == platforms->end() || !found->is_object()) {
        return Json::object();
    }
    Json entry = *found;
    // The tag goes into the copy only. It also keeps the result of an existing entry from being
    // empty, even one stored as {}, which set_fields relies on.
    entry["tag"] = tag;
    return entry;
}

Json PlatformStore::entry(const std::string& tag) {
    return entry_in(Base::load_config(), tag);
}

bool PlatformStore::set_fields(const std::string& tag, const Json& fields) {
    Json config = Base::load_config();
    if (entry_in(config, tag).empty()) {
        return false;
    }
    // A reference into config, so the loop changes what is saved below.
    auto& stored = config[config_key::PLATFORMS][tag];
    for (const auto& [field, value] : fields.items()) {
        stored[field] = value;
    }
    Base::save_config(config);
    return true;
}

bool PlatformStore::set_field(const std::string& tag, const std::string& field, Json value) {
    return set_fields(tag, Json{{field, std::move(value)}});
}

bool PlatformStore::is_editable(const Json& entry, const std::string& field) {
    const auto editable = entry.find("key_in_settings");
    if (editable == entry.end() || !editable->is_array()) {
        return false;
    }
    for (const auto& name : *editable) {
        if (name.is_string() && name.get<std::string>() == field) {
            return true;
        }
    }
    return false;
}

} // namespace lirane
