#pragma once

#include "Base/Json.h"

#include <functional>
#include <string>
#include <string_view>

namespace simdjson::dom {
class element;
}

namespace lirane {

// Faster stand-ins for nlohmann's compact dump and lenient parse on the request path, where
// every request is written and every answer read: nlohmann steps through text one character
// at a time, which cost a client as much CPU as the transfer itself.

// Appends valid UTF-8 text as the inside of a JSON string, with the escapes nlohmann's dump
// writes (the controls, the quotation mark and the backslash); runs between them are copied
// in one go.
void append_json_escaped(std::string& out, std::string_view valid_utf8);

// A text as a whole JSON string, quotes included, as nlohmann's dump writes it (broken UTF-8
// replaced by its rules).
void append_json_string(std::string& out, std::string_view text);

// The same text as value.dump(-1, ' ', false, Json::error_handler_t::replace).
std::string dump_json_compact(const Json& value);
// The same, appended to `out`.
void append_json_compact(std::string& out, const Json& value);

// Parses one JSON document with the vector parser and hands its root to `visit`, which may
// read it only while it runs; false (and no call) when the parser refuses the text: not JSON,
// or numbers too large for 64 bits. Each thread keeps the parser it uses for small documents.
using JsonVisitor = std::function<void(const simdjson::dom::element&)>;
bool visit_json(std::string_view text, const JsonVisitor& visit);

// The same value as Json::parse(text, nullptr, false): a discarded value when the text is not
// one JSON document.
Json parse_json_or_discarded(std::string_view text);

} // namespace lirane
