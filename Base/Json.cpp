/*
 * Writes and parses JSON text in the program's common form and reports bad text by line and
 * column. A parse failure of the library is caught in parse_json, its byte offset is turned into a
 * position by text_position, and json_syntax_error builds the exception, which a caller with its
 * own parser can use too.
 */
#include "Base/Json.h"

#include <fmt/format.h>

namespace lirane {

std::string dump_json(const Json& value) {
    return value.dump(4, ' ', false, Json::error_handler_t::replace);
}

std::pair<std::size_t, std::size_t> text_position(std::string_view text, std::size_t offset) {
    std::size_t line = 1, column = 1;
    // An offset past the end is cut back, so an error at the end of the text points just after the
    // last character.
    offset = std::min(offset, text.size());
    for (std::size_t i = 0; i < offset; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            ++line;
            column = 1;
        } else if ((byte & 0xC0) != 0x80) {
            // UTF-8 continuation bytes (10xxxxxx) do not count: in "é1" the digit has offset 2 but
            // column 2.
            ++column;
        }
    }
    return {line, column};
}

JsonSyntaxError json_syntax_error(std::string_view text, std::size_t offset,
                                  std::string_view source_name, std::string_view reason) {
    const auto [line, column] = text_position(text, offset);
    return JsonSyntaxError(fmt::format("{} is not valid JSON (line {}, column {}): {}", source_name,
                                       line, column, reason),
                           line, column);
}

namespace {

// nlohmann's message starts with "[json.exception.parse_error.101] parse error at line 1,
// column 2: "; keep only the reason after it.
std::string parse_reason(const std::string& what) {
    const auto colon = what.find(": ");
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

} // namespace

Json parse_json(std::string_view text, std::string_view source_name) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // The reported byte is one past the offending character.
        throw json_syntax_error(text, e.byte > 0 ? e.byte - 1 : 0, source_name,
                                parse_reason(e.what()));
    }
}

} // namespace lirane
