/*
 * Checks, without any network call, how ModelList builds a listing address, picks one key from a
 * list and reads model names out of a service's JSON answer. Each table row is one input with its
 * expected result, and the failing input is printed.
 */
#include "ModuleFolders/Platforms/ModelList.h"

#include <gtest/gtest.h>

using namespace lirane;

TEST(ModelList, ListingAddressFollowsTheVersionRules) {
    struct Case {
        const char* tag;
        const char* api_url;
        bool auto_complete;
        const char* expected;
    };
    // A one-digit version at the end is kept, but v10 does not count as one and gets v1 appended.
    // With auto_complete off the address is used as given, except for sakura and LocalLLM, which
    // still get v1.
    const Case cases[] = {
        {"custom_platform_1", "http://h/", true, "http://h/v1/models"},
        {"custom_platform_1", "http://h/v2", true, "http://h/v2/models"},
        {"custom_platform_1", "http://h/v10", true, "http://h/v10/v1/models"},
        {"custom_platform_1", "http://h/api", false, "http://h/api/models"},
        {"sakura", "http://h:8080", false, "http://h:8080/v1/models"},
        {"sakura", "http://h:8080/v1/", false, "http://h:8080/v1/models"},
        {"LocalLLM", "http://h:8080", false, "http://h:8080/v1/models"},
    };
    for (const auto& c : cases) {
        const Json entry{{"api_url", c.api_url}, {"auto_complete", c.auto_complete}};
        EXPECT_EQ(ModelList::listing_url(c.tag, entry), c.expected) << c.api_url;
    }
    EXPECT_EQ(ModelList::first_key({{"api_key", " sk-a ,\n sk-b"}}), "sk-a");
}

TEST(ModelList, NamesAreReadFromTheAnswerShapesServicesUse) {
    struct Case {
        const char* answer;
        std::vector<std::string> names;
    };
    // An empty id falls back to model. A bare string counts as a name in a top-level array but not
    // inside data.
    const Case cases[] = {
        {R"({"data": [{"id": "b"}, {"id": "a"}, {"id": "a"}]})", {"a", "b"}},
        {R"({"data": [{"id": "", "model": "m"}, {"model": "n"}, {"x": 1}, "loose"]})", {"m", "n"}},
        {R"(["t", {"id": "u"}, {"model": "v"}, 3])", {"t", "u", "v"}},
        {R"({"models": ["x"]})", {}},
        {R"("text")", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ModelList::sorted_unique(ModelList::names_in_listing(Json::parse(c.answer))),
                  c.names)
            << c.answer;
    }
}
