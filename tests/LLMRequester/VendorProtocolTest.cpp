/*
 * Checks the table of protocol descriptions and the lookups into it. The first test goes from
 * outside in: it asks vendor_for with a tag and format and compares the traits found. The second
 * walks vendor_protocols() and checks that each entry has its required parts and can be found
 * again by its own tag, and by its format where it has one. Both compare addresses, so a lookup
 * must return the one shared description and not an equal copy.
 */
#include "ModuleFolders/LLMRequester/VendorProtocol.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace lirane;

// What the rest of the program learns about a platform from its protocol's description.
TEST(VendorProtocolTest, EachPlatformGetsTheTraitsOfItsProtocol) {
    struct Case {
        const char* tag;
        const char* format;
        const char* route;
        PromptFlavour flavour;
        PlaceholderStyle placeholders;
        ThinkingStyle thinking;
        ModelListing listing;
        bool local;
    };
    using enum PromptFlavour;
    using enum ThinkingStyle;
    constexpr auto brackets = PlaceholderStyle::BRACKETS;
    constexpr auto openai_models = ModelListing::OPENAI_MODELS;
    // An empty tag ends at the default "openai" protocol. So does a custom platform with the
    // format "sakura": that protocol is reached by its tag, and its name does not work as a
    // format.
    const Case cases[] = {
        {"sakura", "", "sakura", SAKURA, PlaceholderStyle::ARROWS, NONE, openai_models, true},
        {"LocalLLM", "OpenAI", "LocalLLM", LOCAL, brackets, ENABLE_THINKING, openai_models, true},
        {"cohere", "", "cohere", STANDARD, brackets, NONE, openai_models, false},
        {"google", "", "google", STANDARD, brackets, THINKING_BUDGET, ModelListing::GEMINI_MODELS,
         false},
        {"anthropic", "", "anthropic", STANDARD, brackets, NONE, openai_models, false},
        {"amazonbedrock", "", "amazonbedrock", STANDARD, brackets, NONE, openai_models, false},
        {"dashscope", "", "dashscope", STANDARD, brackets, ENABLE_THINKING, openai_models, false},
        {"openai", "", "openai", STANDARD, brackets, REASONING_EFFORT, openai_models, false},
        // Preset platforms are OpenAI-compatible, whatever format they have stored.
        {"deepseek", "Google", "openai", STANDARD, brackets, REASONING_EFFORT, openai_models,
         false},
        {"", "", "openai", STANDARD, brackets, REASONING_EFFORT, openai_models, false},
        // User-made platforms pick their protocol by format; no format makes them local.
        {"custom_platform_123456", "Google", "google", STANDARD, brackets, THINKING_BUDGET,
         ModelListing::GEMINI_MODELS, false},
        {"custom_platform_123456", "Anthropic", "anthropic", STANDARD, brackets, NONE,
         openai_models, false},
        {"custom_platform_123456", "OpenAI", "openai", STANDARD, brackets, REASONING_EFFORT,
         openai_models, false},
        {"custom_platform_123456", "sakura", "openai", STANDARD, brackets, REASONING_EFFORT,
         openai_models, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " / " + c.format);
        // Held by reference, because the last check of the loop compares this object's address
        // with that of the second lookup.
        const auto& vendor = vendor_for(c.tag, c.format);
        EXPECT_EQ(vendor.route, c.route);
        EXPECT_EQ(vendor.prompt_flavour, c.flavour);
        EXPECT_EQ(vendor.placeholder_style, c.placeholders);
        EXPECT_EQ(vendor.thinking, c.thinking);
        EXPECT_EQ(vendor.model_listing, c.listing);
        EXPECT_EQ(vendor.is_local, c.local);
        // A request's platform settings lead to the same description.
        EXPECT_EQ(&vendor_for(Json{{"target_platform", c.tag}, {"api_format", c.format}}), &vendor);
    }
}

TEST(VendorProtocolTest, EveryDescriptionIsCompleteAndFoundByItsOwnTag) {
    // Sets of views copy no text; they point into the descriptions, which must outlive them.
    std::set<std::string_view> routes;
    std::set<std::string_view> client_kinds;
    for (const VendorProtocol* vendor : vendor_protocols()) {
        SCOPED_TRACE(std::string(vendor->route));
        // insert reports false in second when the route is already in the set, so a duplicate is
        // named here and not just seen in the final count.
        EXPECT_TRUE(routes.insert(vendor->route).second) << "route named twice";
        // These pointers are asserted in order: client has to be known as non-null before its
        // members are read.
        ASSERT_NE(vendor->request, nullptr);
        ASSERT_NE(vendor->client, nullptr);
        ASSERT_NE(vendor->client->cache_key, nullptr);
        ASSERT_NE(vendor->client->endpoint, nullptr);
        client_kinds.insert(vendor->client->kind);
        EXPECT_EQ(&vendor_for(vendor->tag, ""), vendor);
        // An empty format means that the protocol cannot be chosen by a custom platform, so there
        // is nothing to look up.
        if (!vendor->api_format.empty()) {
            EXPECT_EQ(&vendor_for("custom_platform_000001", vendor->api_format), vendor);
        }
    }
    // Eight is also the number of different routes in the table of the first test, so a newly
    // added protocol makes this fail until the count is raised.
    EXPECT_EQ(routes.size(), 8U);
    // DashScope shares the OpenAI-compatible client; every other protocol has a kind of its own.
    EXPECT_EQ(client_kinds.size(), 7U);
}
