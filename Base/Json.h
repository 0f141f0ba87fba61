#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <utility>

namespace lirane {

// Ordered so that game formats and the settings file keep their member order.
using Json = nlohmann::ordered_json;

// Text of a JSON document as the program writes it everywhere: 4-space indentation,
// non-ASCII characters as themselves, invalid UTF-8 replaced instead of failing.
std::string dump_json(const Json& value);

// Raised when a text is not valid JSON; carries where it went wrong.
struct JsonSyntaxError : std::runtime_error {
    JsonSyntaxError(std::string message, std::size_t line, std::size_t column)
        : std::runtime_error(std::move(message)), line(line), column(column) {}
    std::size_t line;
    std::size_t column;
};

// Line and column (both from 1) of a byte offset in a text; the column counts characters.
std::pair<std::size_t, std::size_t> text_position(std::string_view text, std::size_t offset);

// The error for a JSON text that goes wrong at a byte offset, in the form parse_json throws.
JsonSyntaxError json_syntax_error(std::string_view text, std::size_t offset,
                                  std::string_view source_name, std::string_view reason);

// Parses text as JSON. On failure throws JsonSyntaxError whose message names the source
// (usually a file path), the line and the column, and the reason.
Json parse_json(std::string_view text, std::string_view source_name);

} // namespace lirane
