#include "ModuleFolders/Cache/CacheDictFields.h"

#include "Base/Utf8.h"
#include "ModuleFolders/Cache/CacheTypes.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <simdjson.h>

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
        if (std::isfinite(number) && number == std::floor(number)) {
            return static_cast<std::int64_t>(number);
        }
    }
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        std::int64_t number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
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

namespace {

// Bytes that need an escape in a JSON string: quote, backslash and control characters.
constexpr auto ESCAPED = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 0x20; ++c) {
        table[c] = true;
    }
    table['"'] = table['\\'] = true;
    return table;
}();

void append_escape(std::string& out, unsigned char byte) {
    static constexpr char HEX[] = "0123456789abcdef";
    switch (byte) {
    case '"':
        out += "\\\"";
        break;
    case '\\':
        out += "\\\\";
        break;
    case '\n':
        out += "\\n";
        break;
    case '\r':
        out += "\\r";
        break;
    case '\t':
        out += "\\t";
        break;
    case '\b':
        out += "\\b";
        break;
    case '\f':
        out += "\\f";
        break;
    default:
        out += "\\u00";
        out += HEX[byte >> 4];
        out += HEX[byte & 0xF];
    }
}

// Text already known to be valid UTF-8: copy runs between escapes in one go.
void append_valid_utf8(std::string& out, std::string_view text) {
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (ESCAPED[byte]) {
            out.append(text.data() + run, i - run);
            append_escape(out, byte);
            run = i + 1;
        }
    }
    out.append(text.data() + run, text.size() - run);
}

} // namespace

void append_string(std::string& out, std::string_view text) {
    if (simdjson::validate_utf8(text.data(), text.size())) {
        out += '"';
        append_valid_utf8(out, text);
        out += '"';
        return;
    }
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) {
            // Copy a valid UTF-8 sequence as it is; replace every other byte with U+FFFD so
            // the file stays valid JSON.
            const auto step = utf8_step(text, i);
            if (step.valid) {
                out.append(text.data() + i, step.length);
                i += step.length;
            } else {
                out += "\xEF\xBF\xBD";
                ++i;
            }
            continue;
        }
        if (ESCAPED[byte]) {
            append_escape(out, byte);
        } else {
            out += static_cast<char>(byte);
        }
        ++i;
    }
    out += '"';
}

void append_double(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null"; // JSON has no infinities; never produced by the program itself
        return;
    }
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    out += text;
    if (text.find_first_of(".e") == std::string_view::npos) {
        out += ".0";
    }
}

void append_integer(std::string& out, std::int64_t value) {
    char buffer[24];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

void append_json(std::string& out, const Json& value) {
    out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace lirane::cache_dict
