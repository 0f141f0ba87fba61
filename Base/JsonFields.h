#pragma once

#include "Base/Json.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lirane {

// Reading the fields of a JSON map, in one of two manners.
//
// Strict (`required_*`, `optional_*`): for input the user or a file gave us. A field that is
// missing (required only) or holds another type is bad input: JsonFieldError names the place
// and the field, so the message tells the user what to fix. `optional_*` treats an absent or
// null field as "not set" and returns the fallback.
//
// Lenient (`*_or`): for answers of outside services and for settings that may be in an older
// shape, where an odd value must not stop the work. A missing field, a field of another type,
// or a `json` that is no map at all gives the fallback; these never throw.

// A field that is missing or of the wrong type. The message reads
// "<where> '<field>' must be <expected>" (or "... is missing"), e.g.
// "platform setting 'temperature' must be a number".
class JsonFieldError : public std::invalid_argument {
public:
    JsonFieldError(std::string_view where, std::string_view field, std::string_view problem);

    const std::string& where() const { return where_; }
    const std::string& field() const { return field_; }

private:
    std::string where_;
    std::string field_;
};

std::string required_string(const Json& json, std::string_view field, std::string_view where);

std::string optional_string(const Json& json, std::string_view field, std::string_view where,
                            std::string fallback = {});
std::optional<double> optional_number(const Json& json, std::string_view field,
                                      std::string_view where);
bool optional_bool(const Json& json, std::string_view field, std::string_view where,
                   bool fallback = false);
// A map field; an empty map when absent or null.
Json optional_object(const Json& json, std::string_view field, std::string_view where);

std::string string_or(const Json& json, std::string_view field, std::string fallback = {});
double number_or(const Json& json, std::string_view field, double fallback);
bool bool_or(const Json& json, std::string_view field, bool fallback = false);

} // namespace lirane
