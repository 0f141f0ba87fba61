#include "Base/JsonDocument.h"

#include <gtest/gtest.h>

using namespace lirane;

namespace {

struct BadText {
    std::string text;
    std::size_t line;
    std::size_t column;
    std::string reason;
};

const JsonNode& child(const JsonDocument& document, const JsonNode& node, std::size_t n) {
    const JsonNode* found = nullptr;
    std::size_t i = 0;
    document.for_each_child(node, [&](const JsonNode& c) {
        if (i++ == n) {
            found = &c;
        }
    });
    return *found;
}

} // namespace

TEST(JsonDocument, MalformedTextIsRefusedWithItsLineAndColumn) {
    const std::vector<BadText> cases{
        {"", 1, 1, "holds no value"},
        {"{\"a\": 1,}", 1, 9, "member name"},
        {"{\"a\": 1}\n x", 2, 2, "after the value"},
        {"[\"\\ud800\"]", 1, 9, "without a low one"},
        {"[\"\\udc00x\"]", 1, 9, "low surrogate"},
        {"[\"a\tb\"]", 1, 4, "control character"},
        {"[\"\xC3\x28\"]", 1, 3, "not UTF-8"},
        {"[01]", 1, 3, "',' or ']'"},
        {"[1.]", 1, 4, "digit"},
        {"[tru]", 1, 2, "'true'"},
        {"{\"a\" 1}", 1, 6, "':'"},
        {std::string(600, '['), 1, 513, "nested"},
        {"[\"abc", 1, 6, "ends inside a string"},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.text.substr(0, 20));
        try {
            JsonDocument document(bad.text, "f.json");
            ADD_FAILURE() << "accepted";
        } catch (const JsonSyntaxError& e) {
            EXPECT_EQ(e.line, bad.line);
            EXPECT_EQ(e.column, bad.column);
            EXPECT_NE(std::string(e.what()).find(bad.reason), std::string::npos) << e.what();
            EXPECT_TRUE(std::string(e.what()).starts_with("f.json is not valid JSON")) << e.what();
        }
    }
}

TEST(JsonDocument, ValuesKeepTheirBytesAndDecodeTheirEscapes) {
    const JsonDocument document("\xEF\xBB\xBF{\"k\\u00e9y\": \"a\\n\\\"b\\\" \\ud83d\\ude00\", "
                                "\"n\": -1.5e3, \"l\": [true, null, {}]}\n",
                                "f.json");
    const auto& root = document.root();
    ASSERT_EQ(root.kind, JsonNode::Kind::Object);
    const auto& text = child(document, root, 0);
    EXPECT_EQ(document.key(text), "k\xC3\xA9y");
    EXPECT_EQ(document.string_value(text), "a\n\"b\" \xF0\x9F\x98\x80");
    EXPECT_EQ(document.raw(text), "\"a\\n\\\"b\\\" \\ud83d\\ude00\"");
    EXPECT_EQ(document.raw(child(document, root, 1)), "-1.5e3");
    const auto& list = child(document, root, 2);
    EXPECT_EQ(list.kind, JsonNode::Kind::Array);
    EXPECT_EQ(document.raw(list), "[true, null, {}]");
    EXPECT_EQ(child(document, list, 2).kind, JsonNode::Kind::Object);
    EXPECT_TRUE(document.escape_style().ascii_only);
}

TEST(JsonRewrite, DroppedMembersTakeTheirSeparatorsAndEverythingElseStays) {
    const std::string source = "\xEF\xBB\xBF{\r\n\t\"a\": \"1\",\r\n\t\"b\": {\"x\": 2, \"y\": 3},"
                               "\r\n\t\"c\": [ 4 ,5 ]\r\n}\r\n";
    const JsonDocument document(source, "f.json");
    const auto& root = document.root();
    const auto& a = child(document, root, 0);
    const auto& b = child(document, root, 1);
    const auto& c = child(document, root, 2);

    EXPECT_EQ(JsonRewrite(document).text(), source);
    struct Case {
        std::vector<const JsonNode*> dropped;
        std::string expected;
    };
    const std::vector<Case> cases{
        {{&a}, "\xEF\xBB\xBF{\r\n\t\"b\": {\"x\": 2, \"y\": 3},\r\n\t\"c\": [ 4 ,5 ]\r\n}\r\n"},
        {{&b}, "\xEF\xBB\xBF{\r\n\t\"a\": \"1\",\r\n\t\"c\": [ 4 ,5 ]\r\n}\r\n"},
        {{&c}, "\xEF\xBB\xBF{\r\n\t\"a\": \"1\",\r\n\t\"b\": {\"x\": 2, \"y\": 3}\r\n}\r\n"},
        {{&child(document, b, 0), &child(document, c, 1)},
         "\xEF\xBB\xBF{\r\n\t\"a\": \"1\",\r\n\t\"b\": {\"y\": 3},\r\n\t\"c\": [ 4 ]\r\n}\r\n"},
        {{&a, &b, &c}, "\xEF\xBB\xBF{}\r\n"},
    };
    for (const auto& test_case : cases) {
        JsonRewrite rewrite(document);
        for (const auto* node : test_case.dropped) {
            rewrite.drop(*node);
        }
        EXPECT_EQ(rewrite.text(), test_case.expected);
        EXPECT_NO_THROW(JsonDocument(rewrite.text(), "out")) << rewrite.text();
    }

    JsonRewrite rewrite(document);
    rewrite.replace(a, json_string_literal("new \"one\""));
    rewrite.drop(child(document, b, 1));
    EXPECT_EQ(rewrite.text(),
              "\xEF\xBB\xBF{\r\n\t\"a\": \"new \\\"one\\\"\",\r\n\t\"b\": {\"x\": 2},"
              "\r\n\t\"c\": [ 4 ,5 ]\r\n}\r\n");
}

TEST(JsonStringLiteral, WritesWhatJsonRequiresInTheStyleAsked) {
    EXPECT_EQ(json_string_literal("a\"b\\c\n\x01/\xC3\xA9"), "\"a\\\"b\\\\c\\n\\u0001/\xC3\xA9\"");
    EXPECT_EQ(json_string_literal("/\xC3\xA9\xF0\x9F\x98\x80",
                                  {.ascii_only = true, .escaped_slash = true}),
              "\"\\/\\u00e9\\ud83d\\ude00\"");
    EXPECT_EQ(json_string_literal("a\xFF"), "\"a\xEF\xBF\xBD\"");
    // Whatever the style, the literal reads back as the same text.
    for (const std::string text : {"plain", "tab\there", "\xE6\x97\xA5\xE6\x9C\xAC", "\x7F\x1F"}) {
        for (const bool ascii : {false, true}) {
            // Appended, not "[" + text: GCC 12 takes the inlined insert at the front of a
            // temporary for an overlapping copy (a false -Wrestrict warning in release builds).
            const JsonDocument document(
                std::string("[")
                    .append(json_string_literal(text, {.ascii_only = ascii}))
                    .append("]"),
                "t");
            EXPECT_EQ(document.string_value(child(document, document.root(), 0)), text);
        }
    }
}
