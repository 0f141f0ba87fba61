/*
 * Checks that config_value gives a setting's stored value, or its default when the key is missing
 * or holds another type, and that config_defaults_for cuts its subset from the same table that
 * config_defaults returns.
 */
#include "Base/ConfigKeys.h"

#include <gtest/gtest.h>

using namespace lirane;

TEST(ConfigKeys, ValueFallsBackToTheDefaultWhenMissingOrOfAnotherType) {
    const Json config = {{config_key::TOKENS_LIMIT, "many"},
                         {config_key::ROUND_LIMIT, 3},
                         {config_key::API_SETTINGS, {{"translate", "openai"}}},
                         {config_key::PLATFORMS, {{"openai", Json::object()}}}};
    // The stored "many" is text where the default is a number, so 1024 wins; the 3 below has the
    // right type and stays.
    EXPECT_EQ(config_value(config, config_key::TOKENS_LIMIT), 1024);
    EXPECT_EQ(config_value(config, config_key::ROUND_LIMIT), 3);
    EXPECT_EQ(config_value(config, config_key::THEME), "light");
    EXPECT_EQ(config_value(config, config_key::API_SETTINGS)["translate"], "openai");
    EXPECT_TRUE(config_value(config, config_key::PLATFORMS).contains("openai"));
    // Absent from the map as well, and its fallback is null.
    EXPECT_TRUE(config_value(config, config_key::PENDING_UPDATE_FILE).is_null());
}

TEST(ConfigKeys, DefaultsForAComponentAreTakenFromTheOneTable) {
    const auto subset = config_defaults_for({config_key::THEME, config_key::RESPONSE_CHECK_SWITCH});
    EXPECT_EQ(subset.size(), 2u);
    EXPECT_EQ(subset[config_key::RESPONSE_CHECK_SWITCH]["reply_format_check"], false);
    EXPECT_THROW(config_defaults_for({"no_such_key"}), std::out_of_range);
    EXPECT_FALSE(config_defaults().contains(config_key::PLATFORMS));
}
