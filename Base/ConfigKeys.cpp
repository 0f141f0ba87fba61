/*
 * Collects the defaults that setting declarations register during static initialisation and
 * answers lookups from them. The first call of config_defaults() copies the list into a map that
 * stays fixed, so registration has to be finished by then.
 */
#include "Base/ConfigKeys.h"

#include <stdexcept>
#include <vector>

namespace lirane {

namespace {

// Filled by the declarations in ConfigKeys.h as they are initialised, in their order.
std::vector<std::pair<const char*, Json>>& registered_defaults() {
    // A function-local static exists from its first use, so declarations can register whatever the
    // initialisation order of the source files.
    static std::vector<std::pair<const char*, Json>> defaults;
    return defaults;
}

} // namespace

void register_setting_default(const char* name, Json fallback) {
    registered_defaults().emplace_back(name, std::move(fallback));
}

bool same_setting_kind(const Json& stored, const Json& fallback) {
    if (stored.is_number() && fallback.is_number()) {
        return true;
    }
    // Signed, unsigned and floating-point numbers are distinct JSON types, which is why numbers
    // are matched before this comparison.
    return stored.type() == fallback.type();
}

const Json& config_defaults() {
    static const Json defaults = [] {
        Json map = Json::object();
        for (const auto& [name, fallback] : registered_defaults()) {
            map[name] = fallback;
        }
        return map;
    }();
    return defaults;
}

Json config_defaults_for(std::initializer_list<const char*> keys) {
    Json subset = Json::object();
    for (const char* key : keys) {
        const auto found = config_defaults().find(key);
        if (found == config_defaults().end()) {
            throw std::out_of_range(std::string("the setting ") + key + " has no default");
        }
        subset[key] = *found;
    }
    return subset;
}

Json config_value(const Json& config, const char* key) {
    const auto& defaults = config_defaults();
    const auto stored = config.is_object() ? config.find(key) : config.end();
    const auto fallback = defaults.find(key);
    if (fallback == defaults.end()) {
        return stored != config.end() ? *stored : Json();
    }
    // A null default accepts a stored value of any type. Otherwise the kinds must match: "20"
    // stored as text for lines_limit yields the default 10.
    if (stored != config.end() && (fallback->is_null() || same_setting_kind(*stored, *fallback))) {
        return *stored;
    }
    return *fallback;
}

} // namespace lirane
