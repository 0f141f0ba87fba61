#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace lirane {

// A byte sequence that does not decode, or a text that cannot be encoded, in the encoding
// asked for. The message names the file (when given) and the byte or character offset.
class TextCodecError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Conversions between UTF-8 text and the encodings that the detectors name, through ICU
// converters. Both directions are strict: nothing is replaced or dropped silently.

// Decodes bytes; throws TextCodecError naming `source_name` and the byte offset of the first
// sequence that is not valid in the encoding, or naming the encoding when ICU does not
// know it. A byte-order mark stays in the text (readers decide what to do with it).
std::string decode_text(std::string_view bytes, const std::string& encoding,
                        const std::string& source_name);

// Encodes UTF-8 text; throws TextCodecError naming the first character the encoding cannot
// represent.
std::string encode_text(std::string_view text, const std::string& encoding);

// Whether every character of the text can be represented in the encoding.
bool can_encode(std::string_view text, const std::string& encoding);

// Whether ICU has a converter of that name (or alias).
bool is_known_encoding(const std::string& encoding);

// Whether the name denotes UTF-8, whichever way it is spelled ("utf-8", "UTF8", ...).
bool is_utf8_name(std::string_view encoding);

} // namespace lirane
