/*
 * Parses JSON into a flat array of nodes that hold offsets into the original text, and writes that
 * text out again with chosen values dropped or replaced and the rest copied from the source.
 * JsonParser checks the grammar and the escapes in one pass, so the string decoders repeat none of
 * those checks. JsonRewrite records edits by node index and applies them when text() walks the
 * tree. The parser also notes how the text spells slashes and non-ASCII characters, a style that
 * json_string_literal takes to write new strings alike.
 */
#include "Base/JsonDocument.h"

#include "Base/Utf8.h"

#include <fmt/format.h>

#include <limits>
#include <stdexcept>

namespace lirane {

namespace {

// Deeper nesting than any real file has; it keeps a hostile file from exhausting the stack.
constexpr int MAX_DEPTH = 512;

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// Gives -1 for a character that is no hex digit; unicode_escape tests for this before hex4 adds
// the digits up.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') {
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

// Each later byte carries six bits under the mark 10xxxxxx: 0xE9 becomes C3 (0xC0 | 3) and A9
// (0x80 | 0x29). Surrogates must be joined before the call, as the three-byte branch would encode
// a single one as it stands.
void append_utf8(std::string& out, char32_t code) {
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

// The four hex digits at text[at]; the caller has checked that they are there and valid.
char32_t hex4(std::string_view text, std::size_t at) {
    char32_t code = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        code = code * 16 + static_cast<char32_t>(hex_digit(text[at + i]));
    }
    return code;
}

// The text of a string token whose escapes the parser has checked.
std::string decode_string_token(std::string_view token, bool escaped) {
    // The token includes its quotes, which are cut off here, so it must be at least two bytes
    // long.
    const auto inner = token.substr(1, token.size() - 2);
    if (!escaped) {
        return std::string(inner);
    }
    std::string out;
    out.reserve(inner.size());
    for (std::size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] != '\\') {
            out += inner[i];
            continue;
        }
        // A backslash cannot be the last byte here, since the parser has read each escape to its
        // end.
        const char kind = inner[++i];
        switch (kind) {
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
            char32_t code = hex4(inner, i + 1);
            // Leaves i on the last hex digit; the loop's own ++i then steps to the next character.
            i += 4;
            if (code >= 0xD800 && code <= 0xDBFF) {
                const char32_t low = hex4(inner, i + 3);
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                i += 6;
            }
            append_utf8(out, code);
            break;
        }
        default:
            out += kind;
            break; // " \ /
        }
    }
    return out;
}

} // namespace

// Recursive descent over the text, one node per value; errors carry the byte offset.
class JsonParser {
public:
    JsonParser(JsonDocument& document, std::string_view source_name)
        : document_(document), text_(document.text_), source_name_(source_name) {}

    void parse() {
        // Offsets and node indexes are kept in 32 bits. A value takes at least one byte of text,
        // so a text within this limit cannot have too many nodes either.
        if (text_.size() >= std::numeric_limits<std::uint32_t>::max()) {
            throw std::runtime_error(
                fmt::format("{} is too large to read as JSON (4 GiB at most)", source_name_));
        }
        if (text_.starts_with(BYTE_ORDER_MARK)) {
            // The mark stays in the text and the node offsets count its three bytes, so a rewrite
            // copies it back in front of the root.
            pos_ = BYTE_ORDER_MARK.size();
        }
        skip_space();
        if (pos_ == text_.size()) {
            fail("the text holds no value");
        }
        value(0);
        skip_space();
        if (pos_ != text_.size()) {
            fail("unexpected text after the value");
        }
        auto& style = document_.style_;
        // A style is noted when the text uses the escaped spelling and has no raw counterexample:
        // a single unescaped é in a string turns ascii_only off. A text with neither spelling
        // leaves both flags false.
        style.ascii_only = escaped_non_ascii_ && !raw_non_ascii_;
        style.escaped_slash = escaped_slash_ && !raw_slash_;
    }

private:
    // The position reported is wherever pos_ stands, so a check that finds a wrong byte must call
    // this before moving past it.
    [[noreturn]] void fail(std::string_view reason) const {
        throw json_syntax_error(text_, pos_, source_name_, reason);
    }

    void skip_space() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t') {
                return;
            }
            ++pos_;
        }
    }

    void expect(char c, std::string_view what) {
        if (pos_ >= text_.size() || text_[pos_] != c) {
            fail(fmt::format("expected {}", what));
        }
        ++pos_;
    }

    // Must be called before the value's first byte is consumed, because begin is taken from pos_.
    // Callers get an index rather than a reference: it is what the links between nodes hold, and
    // it stays right while parsing children adds more nodes. A container is added before its
    // children, so the root is node 0.
    std::uint32_t add_node(JsonNode::Kind kind) {
        auto& nodes = document_.nodes_;
        nodes.push_back(JsonNode{.kind = kind, .begin = static_cast<std::uint32_t>(pos_)});
        return static_cast<std::uint32_t>(nodes.size() - 1);
    }

    // Expects space to be skipped already and leaves pos_ just after the value. The depth is the
    // number of containers around it.
    std::uint32_t value(int depth) {
        if (pos_ >= text_.size()) {
            fail("the text ends where a value should be");
        }
        const char c = text_[pos_];
        std::uint32_t node = 0;
        if (c == '{' || c == '[') {
            // The outermost container has depth 0, so 512 nested containers pass and the 513th
            // fails.
            if (depth >= MAX_DEPTH) {
                fail(fmt::format("values are nested more than {} deep", MAX_DEPTH));
            }
            node = add_node(c == '{' ? JsonNode::Kind::Object : JsonNode::Kind::Array);
            container(node, c == '{', depth + 1);
        } else if (c == '"') {
            node = add_node(JsonNode::Kind::String);
            const bool escaped = string_token();
            document_.nodes_[node].escaped = escaped;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            node = add_node(JsonNode::Kind::Number);
            number();
        } else if (c == 't') {
            node = add_node(JsonNode::Kind::True);
            literal("true");
        } else if (c == 'f') {
            node = add_node(JsonNode::Kind::False);
            literal("false");
        } else if (c == 'n') {
            node = add_node(JsonNode::Kind::Null);
            literal("null");
        } else {
            fail("expected a value");
        }
        // The end is exclusive. The node is looked up again by index because its children may have
        // been added since.
        document_.nodes_[node].end = static_cast<std::uint32_t>(pos_);
        return node;
    }

    void container(std::uint32_t node, bool object, int depth) {
        const char close = object ? '}' : ']';
        ++pos_;
        skip_space();
        // Empty containers end here, as the loop below requires an element in each round.
        if (pos_ < text_.size() && text_[pos_] == close) {
            ++pos_;
            return;
        }
        // The previous child, to which the next one is linked; while it is NONE, the next child
        // becomes first_child of the container.
        std::uint32_t last = JsonNode::NONE;
        while (true) {
            // The name is read before its value has a node, so its range is held here until
            // value() returns the child that stores it.
            std::size_t key_begin = 0, key_end = 0;
            bool key_escaped = false;
            if (object) {
                if (pos_ >= text_.size() || text_[pos_] != '"') {
                    fail("expected a member name in double quotes");
                }
                key_begin = pos_;
                key_escaped = string_token();
                key_end = pos_;
                skip_space();
                expect(':', "':' after the member name");
                skip_space();
            }
            const auto child = value(depth);
            auto& nodes = document_.nodes_;
            if (object) {
                nodes[child].key_begin = static_cast<std::uint32_t>(key_begin);
                nodes[child].key_end = static_cast<std::uint32_t>(key_end);
                nodes[child].key_escaped = key_escaped;
            }
            if (last == JsonNode::NONE) {
                nodes[node].first_child = child;
            } else {
                nodes[last].next_sibling = child;
            }
            last = child;
            skip_space();
            if (pos_ < text_.size() && text_[pos_] == ',') {
                ++pos_;
                skip_space();
                // After a comma another element must follow: [1,] fails in value() at the bracket,
                // and {"a": 1,} at the test for a member name.
                continue;
            }
            expect(close, object ? "',' or '}'" : "',' or ']'");
            return;
        }
    }

    // Checks the string token at pos_ and moves past it; says whether it holds escapes.
    bool string_token() {
        ++pos_;
        bool escaped = false;
        while (true) {
            if (pos_ >= text_.size()) {
                fail("the text ends inside a string");
            }
            const auto c = static_cast<unsigned char>(text_[pos_]);
            if (c == '"') {
                ++pos_;
                return escaped;
            }
            if (c == '\\') {
                escaped = true;
                escape();
            } else if (c < 0x20) {
                fail("a control character stands unescaped in a string");
            } else if (c >= 0x80) {
                // Steps over a whole character at a time, so that bytes which are not UTF-8 are
                // refused here and not met later by a rewrite.
                const auto step = utf8_step(text_, pos_);
                if (!step.valid) {
                    fail("a string holds bytes that are not UTF-8");
                }
                raw_non_ascii_ = true;
                pos_ += step.length;
            } else {
                raw_slash_ = raw_slash_ || c == '/';
                ++pos_;
            }
        }
    }

    void escape() {
        ++pos_;
        if (pos_ >= text_.size()) {
            fail("the text ends inside a string");
        }
        const char kind = text_[pos_];
        if (kind == 'u') {
            const auto code = unicode_escape();
            if (code >= 0xDC00 && code <= 0xDFFF) {
                fail("a low surrogate escape stands without a high one");
            }
            if (code >= 0xD800 && code <= 0xDBFF) {
                // Near the end of the text substr gives a shorter piece, which compares unequal,
                // so no separate length test is needed.
                if (text_.substr(pos_, 2) != "\\u") {
                    fail("a high surrogate escape stands without a low one");
                }
                // Moves from the backslash to the u, where unicode_escape expects to start.
                ++pos_;
                const auto low = unicode_escape();
                if (low < 0xDC00 || low > 0xDFFF) {
                    fail("a high surrogate escape stands without a low one");
                }
            }
            escaped_non_ascii_ = escaped_non_ascii_ || code >= 0x80;
            return;
        }
        if (kind != '"' && kind != '\\' && kind != '/' && kind != 'b' && kind != 'f' &&
            kind != 'n' && kind != 'r' && kind != 't') {
            fail("an unknown escape in a string");
        }
        escaped_slash_ = escaped_slash_ || kind == '/';
        ++pos_;
    }

    // At the "u" of a \u escape: checks the four hex digits and moves past them.
    char32_t unicode_escape() {
        ++pos_;
        if (pos_ + 4 > text_.size()) {
            fail("a \\u escape needs four hex digits");
        }
        for (std::size_t i = 0; i < 4; ++i) {
            if (hex_digit(text_[pos_ + i]) < 0) {
                fail("a \\u escape needs four hex digits");
            }
        }
        const auto code = hex4(text_, pos_);
        pos_ += 4;
        return code;
    }

    // False at the end of the text, so the number rules can look ahead without a bounds check of
    // their own.
    bool digit_at(std::size_t at) const {
        return at < text_.size() && text_[at] >= '0' && text_[at] <= '9';
    }

    void digits() {
        if (!digit_at(pos_)) {
            fail("expected a digit");
        }
        while (digit_at(pos_)) {
            ++pos_;
        }
    }

    void number() {
        if (text_[pos_] == '-') {
            ++pos_;
        }
        // A leading zero is the whole integer part. In 01 the number ends after the 0, and the
        // leftover 1 is refused by the caller as unexpected text.
        if (digit_at(pos_) && text_[pos_] == '0') {
            ++pos_;
        } else {
            digits();
        }
        if (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            digits();
        }
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
                ++pos_;
            }
            digits();
        }
    }

    void literal(std::string_view word) {
        // Compares just the length of the word: truex passes here and fails in the caller, which
        // finds the x where a separator or the end should be.
        if (text_.substr(pos_, word.size()) != word) {
            fail(fmt::format("expected '{}'", word));
        }
        pos_ += word.size();
    }

    JsonDocument& document_;
    std::string_view text_;
    std::string_view source_name_;
    std::size_t pos_ = 0;
    // Gathered over member names and string values alike, and turned into the document's style
    // when parse() ends.
    bool escaped_non_ascii_ = false;
    bool raw_non_ascii_ = false;
    bool escaped_slash_ = false;
    bool raw_slash_ = false;
};

JsonDocument::JsonDocument(std::string text, std::string_view source_name)
    : text_(std::move(text)) {
    // Runs after text_ has been filled, because the parser keeps a view of it. A syntax error
    // leaves the constructor as an exception, so no half-read document exists.
    JsonParser(*this, source_name).parse();
}

// For string nodes only: the first and last byte are taken off as quotes without a look at the
// kind.
std::string JsonDocument::string_value(const JsonNode& node) const {
    return decode_string_token(raw(node), node.escaped);
}

// For members of an object only; array elements and the root are given no name range by the
// parser.
std::string JsonDocument::key(const JsonNode& node) const {
    return decode_string_token(
        std::string_view(text_).substr(node.key_begin, node.key_end - node.key_begin),
        node.key_escaped);
}

// One slot per node in each table, 0 meaning kept and NONE meaning not replaced, so an edit is
// found by index without a search.
JsonRewrite::JsonRewrite(const JsonDocument& document)
    : document_(document), dropped_(document.nodes().size(), 0),
      replacement_(document.nodes().size(), JsonNode::NONE) {}

// The mark is read by the parent's loop in write(), so on the root it changes nothing. On a child
// it outweighs a replacement, since a dropped child is never written.
void JsonRewrite::drop(const JsonNode& node) {
    dropped_[document_.index_of(node)] = 1;
}

// The text goes out exactly as given, so it must be valid JSON already, quotes included for a
// string. Replacing the same node again makes the later text count. Edits inside a replaced
// container have no effect, because write() does not descend into it.
void JsonRewrite::replace(const JsonNode& node, std::string json_text) {
    replacement_[document_.index_of(node)] = static_cast<std::uint32_t>(replacements_.size());
    replacements_.push_back(std::move(json_text));
}

// Tells of the node's own mark only; a child of a dropped container still gives false.
bool JsonRewrite::dropped(const JsonNode& node) const {
    return dropped_[document_.index_of(node)] != 0;
}

std::string JsonRewrite::text() const {
    const auto& source = document_.text();
    const auto& root = document_.root();
    std::string out;
    out.reserve(source.size());
    // Whatever surrounds the root, such as a byte order mark or a final line break, is copied
    // through.
    out.append(source, 0, root.begin);
    write(root, out);
    out.append(source, root.end);
    return out;
}

void JsonRewrite::write(const JsonNode& node, std::string& out) const {
    const auto& source = document_.text();
    if (const auto replacement = replacement_[document_.index_of(node)];
        replacement != JsonNode::NONE) {
        out += replacements_[replacement];
        return;
    }
    // Scalars and empty containers have no children and are copied byte for byte, so numbers and
    // escapes keep their spelling.
    if (node.first_child == JsonNode::NONE) {
        out += document_.raw(node);
        return;
    }
    // The opening bracket with the space before the first member; each later member kept
    // brings the separator that stood before it, so no comma is left hanging.
    const auto opening = out.size();
    out.append(source, node.begin, document_.nodes()[node.first_child].start() - node.begin);
    bool any_kept = false;
    std::uint32_t previous_end = 0;
    document_.for_each_child(node, [&](const JsonNode& child) {
        if (!dropped(child)) {
            // The first child kept follows the opening directly and needs no separator: [1, 2, 3]
            // without the 1 becomes [2, 3], and without the 2 it becomes [1, 3].
            if (any_kept) {
                out.append(source, previous_end, child.start() - previous_end);
            }
            if (child.is_member()) {
                // Name, colon and the space between them come from the source, even when the value
                // itself is replaced.
                out.append(source, child.key_begin, child.begin - child.key_begin);
            }
            write(child, out);
            any_kept = true;
        }
        // Moves on past dropped children too; otherwise the next separator copied would contain
        // their text.
        previous_end = child.end;
    });
    // With no child left, the opening is taken back along with the space after it, and only the
    // two brackets are written, giving {} or [].
    if (!any_kept) {
        out.resize(opening);
        out += source[node.begin];
        out += source[node.end - 1];
        return;
    }
    out.append(source, previous_end, node.end - previous_end);
}

// Builds the quoted literal in a given style. It is made for use as replacement text, so its
// result is complete with quotes.
std::string json_string_literal(std::string_view text, JsonEscapeStyle style) {
    static constexpr char HEX[] = "0123456789abcdef";
    const auto unicode_escape = [](std::string& out, char32_t unit) {
        out += "\\u";
        // Writes the four hex digits from the highest down, so 0x1F gives 001f. The unit must fit
        // in 16 bits; larger code points are split before the call.
        for (int shift = 12; shift >= 0; shift -= 4) {
            out += HEX[(unit >> shift) & 0xF];
        }
    };
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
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
            case '/':
                out += style.escaped_slash ? "\\/" : "/";
                break;
            default:
                // The other control characters have no short escape, and the parser refuses them
                // raw.
                if (c < 0x20) {
                    unicode_escape(out, c);
                } else {
                    out += static_cast<char>(c);
                }
            }
            ++i;
            continue;
        }
        const auto step = utf8_step(text, i);
        // Bytes that are not UTF-8 become U+FFFD, spelled as the style asks, so the result is
        // still readable by the parser. The loop relies on step.length being at least 1 here too,
        // or it would not move on.
        if (!step.valid) {
            if (style.ascii_only) {
                unicode_escape(out, 0xFFFD);
            } else {
                out += "\xEF\xBF\xBD";
            }
        } else if (style.ascii_only) {
            // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for
            // three, 0x07 for four. For é (C3 A9) that gives 3, then 3 << 6 | 0x29 = 0xE9.
            char32_t code = static_cast<unsigned char>(text[i]) & (0xFF >> (step.length + 1));
            for (std::size_t k = 1; k < step.length; ++k) {
                code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            }
            if (code >= 0x10000) {
                // Code points above 0xFFFF need a surrogate pair: 0x1F600 leaves 0xF600, whose
                // upper part 0x3D gives d83d and lower ten bits 0x200 give de00.
                // decode_string_token reverses this.
                code -= 0x10000;
                unicode_escape(out, 0xD800 + (code >> 10));
                unicode_escape(out, 0xDC00 + (code & 0x3FF));
            } else {
                unicode_escape(out, code);
            }
        } else {
            out.append(text.substr(i, step.length));
        }
        i += step.length;
    }
    out += '"';
    return out;
}

} // namespace lirane
