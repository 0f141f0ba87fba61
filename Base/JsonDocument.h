#pragma once

#include "Base/Json.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lirane {

// One value of a JSON text and where its bytes are. Nodes are stored in document order; a
// container's members follow it, linked through `first_child` and `next_sibling`.
struct JsonNode {
    enum class Kind : std::uint8_t { Object, Array, String, Number, True, False, Null };

    static constexpr std::uint32_t NONE = 0xFFFFFFFF;

    Kind kind = Kind::Null;
    // Whether the string's token holds a backslash escape (its text differs from its bytes).
    bool escaped = false;
    // The value's bytes, [begin, end).
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    // The member name's token with its quotes, for members of an object; NONE elsewhere.
    std::uint32_t key_begin = NONE;
    std::uint32_t key_end = NONE;
    bool key_escaped = false;
    std::uint32_t first_child = NONE;
    std::uint32_t next_sibling = NONE;

    bool is_member() const { return key_begin != NONE; }
    // Where the member starts: its name for an object member, else the value itself.
    std::uint32_t start() const { return is_member() ? key_begin : begin; }
};

// How the strings of a document are escaped, so that new strings can be written alike.
struct JsonEscapeStyle {
    // Characters beyond ASCII written as \u escapes (the source never holds them raw).
    bool ascii_only = false;
    // "/" written as "\/" (the source never holds it bare in a string).
    bool escaped_slash = false;
};

// A JSON text parsed with the place of every value kept, so that a writer can give back the
// source's own bytes (its layout, member order and escapes) for everything it does not change.
// Strict JSON in UTF-8; a UTF-8 byte-order mark before the value is allowed.
class JsonDocument {
public:
    // Throws JsonSyntaxError naming the source, the line and the column.
    JsonDocument(std::string text, std::string_view source_name);

    const std::string& text() const { return text_; }
    const std::vector<JsonNode>& nodes() const { return nodes_; }
    const JsonNode& root() const { return nodes_.front(); }
    std::uint32_t index_of(const JsonNode& node) const {
        return static_cast<std::uint32_t>(&node - nodes_.data());
    }
    JsonEscapeStyle escape_style() const { return style_; }

    // The decoded text of a string node, and of a member's name.
    std::string string_value(const JsonNode& node) const;
    std::string key(const JsonNode& node) const;
    // The node's own bytes.
    std::string_view raw(const JsonNode& node) const {
        return std::string_view(text_).substr(node.begin, node.end - node.begin);
    }

    // Calls f(child) for each member of a container, in document order.
    template <class F>
    void for_each_child(const JsonNode& node, F&& f) const {
        for (auto child = node.first_child; child != JsonNode::NONE;
             child = nodes_[child].next_sibling) {
            f(nodes_[child]);
        }
    }

private:
    friend class JsonParser;
    std::string text_;
    std::vector<JsonNode> nodes_;
    JsonEscapeStyle style_;
};

// What becomes of each node when a document is written again: its own bytes, nothing (the
// member and its separator leave the container), or a new value's JSON text.
class JsonRewrite {
public:
    explicit JsonRewrite(const JsonDocument& document);

    void drop(const JsonNode& node);
    void replace(const JsonNode& node, std::string json_text);
    bool dropped(const JsonNode& node) const;

    // The document with the changes. Everything else, including the white space and the bytes
    // around the top value, is the source's; a container that loses all its members is written
    // empty ("{}" or "[]").
    std::string text() const;

private:
    void write(const JsonNode& node, std::string& out) const;

    const JsonDocument& document_;
    std::vector<std::uint8_t> dropped_;
    std::vector<std::uint32_t> replacement_; // index into replacements_, or NONE
    std::vector<std::string> replacements_;
};

// A string as a JSON string token, quotes included. Only what JSON requires is escaped, unless
// the style asks for more; ill-formed UTF-8 becomes U+FFFD.
std::string json_string_literal(std::string_view text, JsonEscapeStyle style = {});

} // namespace lirane
