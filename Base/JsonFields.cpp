/*
 * Finds one field of a JSON map and turns it into a C++ value. Both manners of reading start with
 * the same lookup, which folds "not a map", "absent" and "null" into a null pointer, and they part
 * only after it. The strict readers then throw for a value of another type, while the lenient ones
 * treat that case like an absent field.
 */
#include "Base/JsonFields.h"

#include <fmt/format.h>

namespace lirane {

namespace {

// The field's value, or null when `json` is no map or lacks the field; null and absent mean
// the same everywhere: settings written by older versions store null for "not set".
const Json* find_field(const Json& json, std::string_view field) {
    // A list or a text in place of the map is not reported as such: `required_string` then says
    // the field is missing, and the optional readers take it as not set.
    if (!json.is_object()) {
        return nullptr;
    }
    const auto found = json.find(field);
    // The pointer leads into `json` itself, so it holds only while that value lives unchanged; the
    // readers below copy from it before they return.
    return found == json.end() || found->is_null() ? nullptr : &*found;
}

// Being [[noreturn]], it lets the callers go straight on to the conversion after their type check.
[[noreturn]] void wrong_type(std::string_view where, std::string_view field,
                             std::string_view expected) {
    throw JsonFieldError(where, field, fmt::format("must be {}", expected));
}

} // namespace

// The place and the field are copied into strings, since the exception outlives the views it was
// made from.
JsonFieldError::JsonFieldError(std::string_view where, std::string_view field,
                               std::string_view problem)
    : std::invalid_argument(fmt::format("{} '{}' {}", where, field, problem)), where_(where),
      field_(field) {}

std::string required_string(const Json& json, std::string_view field, std::string_view where) {
    const Json* value = find_field(json, field);
    if (!value) {
        throw JsonFieldError(where, field, "is missing");
    }
    // Checked before `get`, whose own type error would name neither the place nor the field.
    if (!value->is_string()) {
        wrong_type(where, field, "a text");
    }
    return value->get<std::string>();
}

std::string optional_string(const Json& json, std::string_view field, std::string_view where,
                            std::string fallback) {
    const Json* value = find_field(json, field);
    if (!value) {
        return fallback;
    }
    if (!value->is_string()) {
        wrong_type(where, field, "a text");
    }
    return value->get<std::string>();
}

// An empty optional keeps "not set" apart from a stored 0. Integers count as numbers too: 1 gives
// 1.0, while the text "1" is an error.
std::optional<double> optional_number(const Json& json, std::string_view field,
                                      std::string_view where) {
    const Json* value = find_field(json, field);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_number()) {
        wrong_type(where, field, "a number");
    }
    return value->get<double>();
}

bool optional_bool(const Json& json, std::string_view field, std::string_view where,
                   bool fallback) {
    const Json* value = find_field(json, field);
    if (!value) {
        return fallback;
    }
    // Only real booleans pass; a 0 or 1 is refused rather than converted.
    if (!value->is_boolean()) {
        wrong_type(where, field, "true or false");
    }
    return value->get<bool>();
}

Json optional_object(const Json& json, std::string_view field, std::string_view where) {
    const Json* value = find_field(json, field);
    if (!value) {
        return Json::object();
    }
    if (!value->is_object()) {
        wrong_type(where, field, "a map");
    }
    // A copy of the whole map, so the caller may keep or change it without touching `json`.
    return *value;
}

// For {"a": 5}, reading "a" gives the fallback here, where `optional_string` would throw.
std::string string_or(const Json& json, std::string_view field, std::string fallback) {
    const Json* value = find_field(json, field);
    return value && value->is_string() ? value->get<std::string>() : std::move(fallback);
}

double number_or(const Json& json, std::string_view field, double fallback) {
    const Json* value = find_field(json, field);
    return value && value->is_number() ? value->get<double>() : fallback;
}

bool bool_or(const Json& json, std::string_view field, bool fallback) {
    const Json* value = find_field(json, field);
    return value && value->is_boolean() ? value->get<bool>() : fallback;
}

} // namespace lirane
