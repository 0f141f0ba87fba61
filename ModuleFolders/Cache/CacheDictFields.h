#pragma once

#include "Base/Json.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace lirane::cache_dict {

// Field readers of the lenient cache reading rules. A scalar is accepted for any scalar
// field (numbers and booleans written as text where text is expected, numeric text where a
// number is expected); a null gives the field's empty value. Anything else throws
// CacheFormatError naming `where`.
std::string to_string_field(const Json& value, const std::string& where);
std::int64_t to_integer_field(const Json& value, const std::string& where);
double to_number_field(const Json& value, const std::string& where);

// The member of an object, or null when it is missing.
const Json& member(const Json& object, const char* key);

// "where/key" for error messages.
std::string path_of(const std::string& where, std::string_view key);

// Compact JSON output shared by the records' writers: strings with non-ASCII characters
// as themselves (invalid UTF-8 replaced), doubles in their shortest round-trip form with a
// fraction part kept so they read back as numbers with a fraction.
void append_string(std::string& out, std::string_view text);
void append_double(std::string& out, double value);
void append_integer(std::string& out, std::int64_t value);
void append_json(std::string& out, const Json& value);

} // namespace lirane::cache_dict
