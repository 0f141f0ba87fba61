/*
 * Converts between parsed JSON values and the cache's plain field types, leniently on reading and
 * strictly on writing. A reader takes the value that member() looks up plus a path grown with
 * path_of(), coerces null, booleans, numbers and text where the meaning is unambiguous, and
 * otherwise ends in wrong_type(), which throws with that path. The append functions add to the end
 * of the caller's buffer and write no separators, so commas and keys are up to the caller.
 */
#include "ModuleFolders/Cache/CacheDictFields.h"

#include "Base/QuickJson.h"
#include "Base/Utf8.h"
#include "ModuleFolders/Cache/CacheTypes.h"

#include <charconv>
#include <cmath>
#include <fmt/compile.h>
#include <fmt/format.h>

namespace lirane::cache_dict {

namespace {

[[noreturn]] void wrong_type(const std::string& where, const char* expected, const Json& value) {
    throw CacheFormatError(
        fmt::format("{}: expected {}, found {}", where, expected, value.type_name()));
}

} // namespace

std::string path_of(const std::string& where, std::string_view key) {
    return where + "/" + std::string(key);
}

// An absent key, a non-object and a stored null all look the same to the caller, and the
// converters turn them into "", 0 or 0.0. The reference points either into `object`, which must
// outlive it, or to the shared null.
const Json& member(const Json& object, const char* key) {
    static const Json null_value;
    if (!object.is_object()) {
        return null_value;
    }
    const auto found = object.find(key);
    return found == object.end() ? null_value : *found;
}

std::string to_string_field(const Json& value, const std::string& where) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_null()) {
        return {};
    }
    if (value.is_number() || value.is_boolean()) {
        // dump() gives the JSON spelling, so 12 becomes "12" and true becomes "true".
        return value.dump();
    }
    wrong_type(where, "a text", value);
}

std::int64_t to_integer_field(const Json& value, const std::string& where) {
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    if (value.is_null()) {
        return 0;
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? 1 : 0;
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // 3.0 is accepted as 3, while 3.5 falls through to the error at the end.
        if (std::isfinite(number) && number == std::floor(number)) {
            return static_cast<std::int64_t>(number);
        }
    }
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        std::int64_t number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // The whole text must be consumed: "12" gives 12, but "12.0" stops at the point and is
        // rejected, as are empty text and a leading space.
        if (error == std::errc() && end == text.data() + text.size()) {
            return number;
        }
    }
    wrong_type(where, "an integer", value);
}

double to_number_field(const Json& value, const std::string& where) {
    if (value.is_number()) {
        return value.get<double>();
    }
    if (value.is_null()) {
        return 0.0;
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? 1.0 : 0.0;
    }
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        double number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error == std::errc() && end == text.data() + text.size()) {
            return number;
        }
    }
    wrong_type(where, "a number", value);
}

void append_string(std::string& out, std::string_view text) {
    out += '"';
    // Every byte that does not start a well-formed UTF-8 sequence becomes U+FFFD, so the file
    // stays valid JSON; the text between them is escaped as it is.
    while (true) {
        const std::size_t bad = first_invalid_utf8(text);
        if (bad == std::string_view::npos) {
            append_json_escaped(out, text);
            break;
        }
        append_json_escaped(out, text.substr(0, bad));
        out += "\xEF\xBF\xBD";
        // Skips one byte, not the whole bad sequence: E2 82 followed by "A" gives two U+FFFD and
        // then "A".
        text.remove_prefix(bad + 1);
    }
    out += '"';
}

void append_double(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null"; // JSON has no infinities; never produced by the program itself
        return;
    }
    // The shortest digits that read back as the same number, laid out as Python writes a
    // float: plain from 1e-4 up to 1e16, with an exponent outside that.
    char buffer[32];
    const auto end = fmt::format_to(buffer, FMT_COMPILE("{}"), value);
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    out += text;
    // 3.0 is formatted as "3" and needs ".0" to read back as a float; "1e+16" already has its
    // exponent.
    if (text.find_first_of(".e") == std::string_view::npos) {
        out += ".0";
    }
}

void append_integer(std::string& out, std::int64_t value) {
    char buffer[24];
    // An int64 takes at most 20 characters with its sign, so the conversion cannot run out of room
    // and `error` needs no check.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

void append_json(std::string& out, const Json& value) {
    append_json_compact(out, value);
}

} // namespace lirane::cache_dict
