#include "ModuleFolders/Cache/ExtraMap.h"

#include "ModuleFolders/Cache/CacheDictFields.h"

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

void ExtraMap::write_json(std::string& out) const {
    if (empty()) {
        out += "{}";
    } else {
        cache_dict::append_json(out, values_);
    }
}

void RecordWithExtra::set_extra(const std::string& key, Json value) {
    auto lock = atomic_scope();
    extra_.set(key, std::move(value));
}

Json RecordWithExtra::get_extra(const std::string& key, Json fallback) const {
    auto lock = atomic_scope();
    return extra_.get(key, std::move(fallback));
}

Json RecordWithExtra::require_extra(const std::string& key) const {
    auto lock = atomic_scope();
    return extra_.require(key);
}

Json RecordWithExtra::extra() const {
    auto lock = atomic_scope();
    return extra_.to_json();
}

void RecordWithExtra::set_extra_map(const Json& extra) {
    auto lock = atomic_scope();
    extra_.assign(extra);
}

} // namespace lirane
