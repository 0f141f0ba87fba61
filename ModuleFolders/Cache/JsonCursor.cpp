/*
 * Reads JSON in one forward pass over the characters from at_ to end_, with the caller asking for
 * the kind of value it expects next. The methods share at_ and leave it just past what they read;
 * the consume methods answer false when their token is not there, while the read methods throw
 * Unexpected on a mismatch. Keys, numbers and raw values come back as views into the input, which
 * must outlive them, whereas read_string() returns a decoded copy. Raw values are read by
 * recursion, with a limit on depth.
 */
#include "ModuleFolders/Cache/JsonCursor.h"

#include "Base/ByteScan.h"

#include <charconv>
#include <cstring>

namespace lirane {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

int hex_value(char c) {
    if (is_digit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Writes one to four bytes, six bits in each byte after the first: 0xE9 becomes C3 A9. The caller
// has already paired or refused surrogates, so `code` is a real character of at most 0x10FFFF.
void append_utf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

void JsonCursor::skip_space() {
    while (at_ < end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) {
        ++at_;
    }
}

// On false the spaces stay skipped but the character is not consumed, so the caller can try
// another one.
bool JsonCursor::consume_after_space(char c) {
    skip_space();
    if (at_ < end_ && *at_ == c) {
        ++at_;
        return true;
    }
    return false;
}

// The length is tested first so that memcmp does not read past the end of the input.
bool JsonCursor::consume_null() {
    skip_space();
    if (end_ - at_ >= 4 && std::memcmp(at_, "null", 4) == 0) {
        at_ += 4;
        return true;
    }
    return false;
}

bool JsonCursor::at_end() {
    skip_space();
    return at_ == end_;
}

// Returns the key without decoding it, so a key that holds an escape is refused rather than
// returned in its raw form.
std::string_view JsonCursor::read_key() {
    expect('"');
    const char* start = at_;
    at_ = find_json_string_special(at_, end_);
    if (at_ == end_ || *at_ != '"') {
        throw Unexpected{};
    }
    // The length uses at_ before the increment, which then steps over the closing quote.
    return {start, static_cast<std::size_t>(at_++ - start)};
}

// Copies each run of plain characters in one append and stops only for a quote, an escape or a
// fault. For a\nb that is the run "a", a decoded line feed, then the run "b".
std::string JsonCursor::read_string() {
    expect('"');
    std::string out;
    for (;;) {
        const char* start = at_;
        at_ = find_json_string_special(at_, end_);
        out.append(start, at_);
        if (at_ == end_) {
            throw Unexpected{};
        }
        if (*at_ == '"') {
            ++at_;
            return out;
        }
        if (*at_ != '\\' || end_ - at_ < 2) {
            throw Unexpected{}; // a raw control character, or a text that ends in an escape
        }
        const char escape = at_[1];
        at_ += 2;
        switch (escape) {
        case '"':
        case '\\':
        case '/':
            out += escape;
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'u': {
            // Reads four hex digits, the highest first: 00e9 gives 0xE9. It is called a second
            // time for the low half of a pair.
            auto read_unit = [this] {
                if (end_ - at_ < 4) {
                    throw Unexpected{};
                }
                std::uint32_t unit = 0;
                for (int i = 0; i < 4; ++i) {
                    const int digit = hex_value(at_[i]);
                    if (digit < 0) {
                        throw Unexpected{};
                    }
                    unit = unit << 4 | static_cast<std::uint32_t>(digit);
                }
                at_ += 4;
                return unit;
            };
            std::uint32_t code = read_unit();
            if (code >= 0xD800 && code < 0xDC00) {
                // A high surrogate must be followed by an escaped low one.
                if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') {
                    throw Unexpected{};
                }
                at_ += 2;
                const std::uint32_t low = read_unit();
                if (low < 0xDC00 || low >= 0xE000) {
                    throw Unexpected{};
                }
                // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600.
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            } else if (code >= 0xDC00 && code < 0xE000) {
                // A low surrogate with no high one before it stands for no character and has no
                // valid UTF-8 form.
                throw Unexpected{};
            }
            append_utf8(out, code);
            break;
        }
        default:
            throw Unexpected{};
        }
    }
}

// Checks the JSON number grammar and returns the text unconverted. `is_integer` tells how the
// number is written, not its value: 1e3 and 5.0 both give false.
std::string_view JsonCursor::scan_number(bool& is_integer) {
    skip_space();
    const char* start = at_;
    if (at_ < end_ && *at_ == '-') {
        ++at_;
    }
    if (at_ == end_ || !is_digit(*at_)) {
        throw Unexpected{};
    }
    // For 01 the scan ends after the 0 and leaves the 1 as the next character.
    if (*at_ == '0') {
        ++at_; // no leading zeros
    } else {
        while (at_ < end_ && is_digit(*at_)) {
            ++at_;
        }
    }
    is_integer = true;
    if (at_ < end_ && *at_ == '.') {
        is_integer = false;
        ++at_;
        // A point needs a digit after it, so "1." is refused; the exponent below has the same
        // rule.
        if (at_ == end_ || !is_digit(*at_)) {
            throw Unexpected{};
        }
        while (at_ < end_ && is_digit(*at_)) {
            ++at_;
        }
    }
    if (at_ < end_ && (*at_ == 'e' || *at_ == 'E')) {
        is_integer = false;
        ++at_;
        if (at_ < end_ && (*at_ == '+' || *at_ == '-')) {
            ++at_;
        }
        if (at_ == end_ || !is_digit(*at_)) {
            throw Unexpected{};
        }
        while (at_ < end_ && is_digit(*at_)) {
            ++at_;
        }
    }
    return {start, static_cast<std::size_t>(at_ - start)};
}

// Takes only whole numbers in integer form that fit 64 bits: 2.0 is refused, and so is
// 9223372036854775808, one above the largest value.
std::int64_t JsonCursor::read_integer() {
    bool is_integer = false;
    const auto text = scan_number(is_integer);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (!is_integer || error != std::errc() || end != text.data() + text.size()) {
        throw Unexpected{};
    }
    return value;
}

// Integer forms are accepted too. std::from_chars ignores the locale, so the decimal point is
// always a dot.
double JsonCursor::read_number() {
    bool is_integer = false;
    const auto text = scan_number(is_integer);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw Unexpected{}; // out of a double's range
    }
    return value;
}

// Finds the closing quote without building the text.
void JsonCursor::skip_string() {
    expect('"');
    for (;;) {
        at_ = find_json_string_special(at_, end_);
        // A quote and a backslash both lie above 0x20, so this test catches only control
        // characters.
        if (at_ == end_ || static_cast<unsigned char>(*at_) < 0x20) {
            throw Unexpected{};
        }
        if (*at_ == '"') {
            ++at_;
            return;
        }
        if (end_ - at_ < 2) {
            throw Unexpected{};
        }
        // Skipping two characters keeps an escaped quote from ending the string: in "a\"b" the
        // scan resumes at b.
        at_ += 2; // the escape's first character; \u digits are plain characters to the scan
    }
}

// Checks one value of any kind and returns its text as it stands in the input, without the spaces
// before it.
std::string_view JsonCursor::read_raw_value() {
    skip_space();
    const char* start = at_;
    if (at_ == end_) {
        throw Unexpected{};
    }
    switch (*at_) {
    case '"':
        skip_string();
        break;
    case '{':
    case '[': {
        // Each nested object or array is another level of recursion, so the limit refuses very
        // deep input before it can exhaust the stack.
        if (++raw_depth_ > MAX_RAW_DEPTH) {
            throw Unexpected{};
        }
        if (*at_ == '{') {
            // The views returned for inner values are dropped; what counts is that at_ ends up
            // past the whole object.
            for_each_member([this](std::string_view) { read_raw_value(); });
        } else {
            for_each_element([this] { read_raw_value(); });
        }
        // Gives the level back, so neighbours do not add up: [[1],[2]] reaches a depth of two, not
        // three.
        --raw_depth_;
        break;
    }
    case 't':
    case 'f':
    case 'n': {
        for (const std::string_view literal : {"true", "false", "null"}) {
            // The remaining length is tested before the view is made, so a cut-off "tru" is not
            // read past its end.
            if (static_cast<std::size_t>(end_ - at_) >= literal.size() &&
                std::string_view(at_, literal.size()) == literal) {
                at_ += literal.size();
                return {start, literal.size()};
            }
        }
        throw Unexpected{};
    }
    // What is left can only be a number; scan_number() throws for any other character, such as a
    // stray bracket.
    default: {
        bool is_integer = false;
        scan_number(is_integer);
    }
    }
    return {start, static_cast<std::size_t>(at_ - start)};
}

} // namespace lirane
