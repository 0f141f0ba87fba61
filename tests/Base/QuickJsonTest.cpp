#include "Base/QuickJson.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace lirane;

// Every text parses to what nlohmann's lenient parse gives, number kinds included, and writes
// back as nlohmann's compact dump writes it.
TEST(QuickJson, ParsesAndWritesAsNlohmannDoes) {
    const std::vector<std::string> texts = {
        R"({"id":"chatcmpl-1","choices":[{"index":0,"message":{"role":"assistant","content":"<textarea>\n1.訳文です。\n</textarea>"},"finish_reason":"stop"}],"usage":{"prompt_tokens":120,"completion_tokens":33}})",
        R"([1,-2,0,-0,3.5,-1e-7,1e300,18446744073709551615,18446744073709551616,-9223372036854775809,true,false,null])",
        R"({"a":1,"b":2,"a":3})",
        R"({"escapes":"quote \" backslash \\ slash \/ tab \t nl \n cr \r bs \b ff \f nul \u0000 bell \u0007 vt \u000b esc \u001b del \u007f"})",
        R"({"unicode":"\u00e9\u4e2d\ud83d\ude00 é中😀","empty":"","nested":[[[]],{}],"deep":{"x":{"y":{"z":[1]}}}})",
        "  {\"spaced\" : [ 1 , 2 ] }  \n",
        // Not JSON: discarded both ways.
        "",
        "{",
        "[1,]",
        "{\"a\":1} trailing",
        "'single'",
        "{\"bad\":\"\xff\"}",
        "nul",
        "01",
    };
    for (const std::string& text : texts) {
        const Json expected = Json::parse(text, nullptr, false);
        const Json parsed = parse_json_or_discarded(text);
        ASSERT_EQ(parsed.is_discarded(), expected.is_discarded()) << text;
        if (expected.is_discarded()) {
            continue;
        }
        EXPECT_EQ(parsed, expected) << text;
        EXPECT_EQ(parsed.dump(), expected.dump()) << text; // also the kind of every number
        EXPECT_EQ(dump_json_compact(expected),
                  expected.dump(-1, ' ', false, Json::error_handler_t::replace))
            << text;
    }
}

TEST(QuickJson, WritesBrokenUtf8AsNlohmannReplacesIt) {
    const Json value = {{"text", std::string("ok \xE3\x81 cut, \xFF bad, \xC3\xA9 fine")},
                        {std::string("key\xFE"), 1.25},
                        {"list", {nullptr, true, -7, 0.1}}};
    EXPECT_EQ(dump_json_compact(value), value.dump(-1, ' ', false, Json::error_handler_t::replace));
}
