/*
 * Writes Json values as compact text and reads JSON text with simdjson, leaving to nlohmann the
 * cases where its own rules must decide. Writing walks the value recursively and appends to one
 * string. Reading hands the parsed simdjson document to a visitor, and `parse_json_or_discarded`
 * uses such a visitor to copy the document into a Json.
 */
#include "Base/QuickJson.h"

#include "Base/ByteScan.h"
#include "Base/Utf8.h"

#include <simdjson.h>

#include <charconv>
#include <optional>

namespace lirane {

namespace {

// The escapes nlohmann writes for the controls, the quotation mark and the backslash.
void append_escape(std::string& out, unsigned char byte) {
    switch (byte) {
    case '\b':
        out += "\\b";
        return;
    case '\t':
        out += "\\t";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\f':
        out += "\\f";
        return;
    case '\r':
        out += "\\r";
        return;
    case '"':
        out += "\\\"";
        return;
    case '\\':
        out += "\\\\";
        return;
    default: {
        static constexpr char HEX[] = "0123456789abcdef";
        const char escape[] = {'\\', 'u', '0', '0', HEX[byte >> 4], HEX[byte & 0xF]};
        out.append(escape, sizeof escape);
        return;
    }
    }
}

// Appends to the caller's string at every level, so nested values need no strings of their own to
// be joined later. Members come out in the order the object iterates them, and the recursion goes
// as deep as the value is nested.
void append_value(std::string& out, const Json& value) {
    switch (value.type()) {
    case Json::value_t::object: {
        out += '{';
        bool first = true;
        for (const auto& [key, member] : value.get_ref<const Json::object_t&>()) {
            if (!first) {
                out += ',';
            }
            first = false;
            append_json_string(out, key);
            out += ':';
            append_value(out, member);
        }
        out += '}';
        return;
    }
    case Json::value_t::array: {
        out += '[';
        bool first = true;
        for (const auto& element : value) {
            if (!first) {
                out += ',';
            }
            first = false;
            append_value(out, element);
        }
        out += ']';
        return;
    }
    case Json::value_t::string:
        append_json_string(out, value.get_ref<const std::string&>());
        return;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: {
        // The longest 64-bit integers, -9223372036854775808 and 18446744073709551615, take 20
        // characters, so `to_chars` cannot run out of room and its error code is not looked at.
        char buffer[24];
        const auto end =
            value.is_number_unsigned()
                ? std::to_chars(buffer, buffer + sizeof buffer, value.get<std::uint64_t>()).ptr
                : std::to_chars(buffer, buffer + sizeof buffer, value.get<std::int64_t>()).ptr;
        out.append(buffer, end);
        return;
    }
    case Json::value_t::null:
        out += "null";
        return;
    case Json::value_t::boolean:
        out += value.get<bool>() ? "true" : "false";
        return;
    default: // floating-point numbers (in nlohmann's own shortest form), binary, discarded
        // A NaN or an infinity, which JSON cannot express, comes out of `dump` as null.
        out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
        return;
    }
}

// nlohmann keeps integers without a sign as unsigned numbers.
Json from_element(simdjson::dom::element element) {
    // Each case reads only the type just matched, which is why the unchecked `value_unsafe` is
    // allowed below.
    switch (element.type()) {
    case simdjson::dom::element_type::OBJECT: {
        Json object = Json::object();
        for (const auto [key, member] : simdjson::dom::object(element)) {
            // A repeated key keeps its first place and its last value, as nlohmann's parser does.
            object[std::string(key)] = from_element(member);
        }
        return object;
    }
    case simdjson::dom::element_type::ARRAY: {
        Json array = Json::array();
        for (const auto member : simdjson::dom::array(element)) {
            array.push_back(from_element(member));
        }
        return array;
    }
    case simdjson::dom::element_type::STRING:
        // The view points into the parser's buffers, so the text is copied to outlive them.
        return Json(std::string(std::string_view(element)));
    case simdjson::dom::element_type::INT64: {
        const std::int64_t number = element.get_int64().value_unsafe();
        // simdjson reports 5 and -5 both as INT64; here 5 becomes unsigned and -5 stays signed.
        // UINT64 is left for numbers beyond the signed range.
        return number >= 0 ? Json(static_cast<std::uint64_t>(number)) : Json(number);
    }
    case simdjson::dom::element_type::UINT64:
        return Json(element.get_uint64().value_unsafe());
    case simdjson::dom::element_type::DOUBLE:
        return Json(element.get_double().value_unsafe());
    case simdjson::dom::element_type::BOOL:
        return Json(element.get_bool().value_unsafe());
    case simdjson::dom::element_type::NULL_VALUE:
        return Json(nullptr);
    }
    return Json(nullptr);
}

} // namespace

// Copies the stretches between special characters whole and escapes only those characters: for a"b
// it appends a, then \", then b. It adds no surrounding quotes and does not check the UTF-8, so
// the caller must have done so.
void append_json_escaped(std::string& out, std::string_view valid_utf8) {
    const char* at = valid_utf8.data();
    const char* const end = at + valid_utf8.size();
    while (true) {
        const char* special = find_json_string_special(at, end);
        out.append(at, special);
        if (special == end) {
            return;
        }
        append_escape(out, static_cast<unsigned char>(*special));
        at = special + 1;
    }
}

std::string dump_json_compact(const Json& value) {
    std::string out;
    append_value(out, value);
    return out;
}

void append_json_compact(std::string& out, const Json& value) {
    append_value(out, value);
}

void append_json_string(std::string& out, std::string_view text) {
    // One check up front lets valid text take the fast path; broken text goes to nlohmann as a
    // whole, and its `dump` supplies the quotes itself.
    if (first_invalid_utf8(text) != std::string_view::npos) {
        // nlohmann's own replacement rules for broken UTF-8.
        out += Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
        return;
    }
    out += '"';
    append_json_escaped(out, text);
    out += '"';
}

bool visit_json(std::string_view text, const JsonVisitor& visit) {
    // Each thread keeps a parser for small documents, which are most (answers, stored values),
    // so that its buffers are not made again for every one; a large document gets its own.
    constexpr std::size_t KEPT_PARSER_LIMIT = 64 << 10;
    // A visitor must not parse another small text on the same thread while it still uses its
    // document: that call would take this same parser and overwrite the buffers the document reads
    // from.
    thread_local simdjson::dom::parser kept;
    std::optional<simdjson::dom::parser> own;
    // A text of exactly 65536 bytes still uses the kept parser. A larger one fills `own`, whose
    // buffers are freed on return, so one huge document does not leave its memory with the thread.
    simdjson::dom::parser& parser = text.size() <= KEPT_PARSER_LIMIT ? kept : own.emplace();
    simdjson::dom::element document;
    // The `true` lets simdjson copy the text into a padded buffer when it needs to, so callers may
    // pass any view without spare bytes behind it.
    if (parser.parse(text.data(), text.size(), true).get(document) != simdjson::SUCCESS) {
        return false;
    }
    // The document is valid only during this call; a visitor has to copy what it wants to keep. On
    // a failed parse it is not called at all.
    visit(document);
    return true;
}

// The last argument of nlohmann's `parse` turns its exceptions off, so a text that both parsers
// refuse, an empty one included, comes back as a discarded value that the caller has to test for.
Json parse_json_or_discarded(std::string_view text) {
    Json parsed;
    if (!visit_json(text, [&](const simdjson::dom::element& document) {
            parsed = from_element(document);
        })) {
        // Numbers too large for 64 bits, and texts that are not JSON: nlohmann decides.
        return Json::parse(text, nullptr, false);
    }
    return parsed;
}

} // namespace lirane
