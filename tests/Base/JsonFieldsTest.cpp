#include "Base/JsonFields.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace lirane;

namespace {

const Json ENTRY = Json::parse(R"({"name": "Ann", "count": 3, "on": true, "body": {"x": 1},
                                   "unset": null, "wrong": [1]})");

// The message of the JsonFieldError that `read` throws, after checking what it names.
std::string error_of(const std::function<void()>& read, const std::string& field,
                     const std::string& where) {
    try {
        read();
    } catch (const JsonFieldError& e) {
        EXPECT_EQ(e.field(), field);
        EXPECT_EQ(e.where(), where);
        return e.what();
    }
    ADD_FAILURE() << "no JsonFieldError for " << field;
    return {};
}

} // namespace

TEST(JsonFieldsTest, StrictReadersNameTheFieldAndThePlace) {
    EXPECT_EQ(error_of([] { required_string(ENTRY, "missing", "row 2, field"); }, "missing",
                       "row 2, field"),
              "row 2, field 'missing' is missing");
    EXPECT_EQ(error_of([] { required_string(ENTRY, "unset", "the entry"); }, "unset", "the entry"),
              "the entry 'unset' is missing");
    EXPECT_EQ(error_of([] { optional_string(ENTRY, "count", "platform setting"); }, "count",
                       "platform setting"),
              "platform setting 'count' must be a text");
    EXPECT_EQ(error_of([] { optional_number(ENTRY, "name", "p"); }, "name", "p"),
              "p 'name' must be a number");
    EXPECT_EQ(error_of([] { optional_bool(ENTRY, "count", "p"); }, "count", "p"),
              "p 'count' must be true or false");
    EXPECT_EQ(error_of([] { optional_object(ENTRY, "wrong", "p"); }, "wrong", "p"),
              "p 'wrong' must be a map");
}

TEST(JsonFieldsTest, StrictReadersTakeAbsentAndNullAsNotSet) {
    EXPECT_EQ(required_string(ENTRY, "name", "p"), "Ann");
    EXPECT_EQ(optional_string(ENTRY, "unset", "p", "fallback"), "fallback");
    EXPECT_EQ(optional_string(ENTRY, "missing", "p"), "");
    EXPECT_EQ(optional_number(ENTRY, "count", "p"), 3.0);
    EXPECT_FALSE(optional_number(ENTRY, "unset", "p").has_value());
    EXPECT_TRUE(optional_bool(ENTRY, "on", "p"));
    EXPECT_TRUE(optional_bool(ENTRY, "missing", "p", true));
    EXPECT_EQ(optional_object(ENTRY, "body", "p"), Json({{"x", 1}}));
    EXPECT_EQ(optional_object(ENTRY, "unset", "p"), Json::object());
}

TEST(JsonFieldsTest, LenientReadersFallBackOnAnythingOdd) {
    EXPECT_EQ(string_or(ENTRY, "name"), "Ann");
    EXPECT_EQ(string_or(ENTRY, "count", "none"), "none");
    EXPECT_EQ(string_or(Json::array({"name"}), "name", "none"), "none");
    EXPECT_EQ(number_or(ENTRY, "count", 0), 3.0);
    EXPECT_EQ(number_or(ENTRY, "wrong", 7), 7.0);
    EXPECT_TRUE(bool_or(ENTRY, "on"));
    EXPECT_FALSE(bool_or(ENTRY, "name"));
    EXPECT_TRUE(bool_or(Json(), "on", true));
}
