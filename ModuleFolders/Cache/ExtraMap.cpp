#include "ModuleFolders/Cache/ExtraMap.h"

#include <stdexcept>

namespace lirane {

void ExtraMap::set(const std::string& key, Json value) {
    if (value.is_null()) {
        return;
    }
    if (!values_.is_object()) {
        values_ = Json::object();
    }
    values_[key] = std::move(value);
}

Json ExtraMap::get(const std::string& key, Json fallback) const {
    if (values_.is_object()) {
        if (const auto found = values_.find(key); found != values_.end()) {
            return *found;
        }
    }
    return fallback;
}

const Json& ExtraMap::require(const std::string& key) const {
    if (values_.is_object()) {
        if (const auto found = values_.find(key); found != values_.end()) {
            return *found;
        }
    }
    throw std::out_of_range("missing extra value \"" + key + "\"");
}

void ExtraMap::erase(const std::string& key) {
    if (values_.is_object()) {
        values_.erase(key);
    }
}

void ExtraMap::assign(const Json& object) {
    values_ = object.is_object() && !object.empty() ? object : Json();
}

} // namespace lirane
