/*
 * Checks the settings that are read straight from JSON at start-up: scale factor, font hinting and
 * splash size. Configurations are passed in directly or read from temporary files, so no settings
 * store is needed. The splash test also depends on QT_SCALE_FACTOR, which belongs to the whole
 * process and is therefore cleared afterwards.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <fstream>

#include "TempDir.h"
#include "UserInterface/AppWindow/StartupSettings.h"

using namespace lirane;
using namespace lirane::ui;

TEST(StartupSettings, ScaleFactorOnlyForTheFiveListedValues) {
    // "150%" becomes "1.50", always with two decimals. "100%", "AUTO", unlisted percentages, a
    // number instead of a string and a missing key all give no value, rather than an error.
    const std::vector<std::pair<Json, std::optional<QString>>> cases = {
        {Json{{"scale_factor", "50%"}}, "0.50"},
        {Json{{"scale_factor", "75%"}}, "0.75"},
        {Json{{"scale_factor", "125%"}}, "1.25"},
        {Json{{"scale_factor", "150%"}}, "1.50"},
        {Json{{"scale_factor", "200%"}}, "2.00"},
        {Json{{"scale_factor", "AUTO"}}, std::nullopt},
        {Json{{"scale_factor", "100%"}}, std::nullopt},
        {Json{{"scale_factor", "300%"}}, std::nullopt},
        {Json{{"scale_factor", 2}}, std::nullopt},
        {Json::object(), std::nullopt},
    };
    for (const auto& [config, expected] : cases) {
        EXPECT_EQ(scale_factor_environment(config), expected) << config.dump();
    }
}

TEST(StartupSettings, PreReadToleratesMissingAndBrokenFiles) {
    test::TempDir dir;
    EXPECT_EQ(pre_read_config(dir / "missing.json"), Json::object());
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // read.
    std::ofstream(dir / "broken.json") << "{\"scale_factor\": ";
    EXPECT_EQ(pre_read_config(dir / "broken.json"), Json::object());
    std::ofstream(dir / "good.json") << R"({"scale_factor": "150%", "font_hinting": false})";
    EXPECT_EQ(pre_read_config(dir / "good.json").at("scale_factor"), "150%");
}

TEST(StartupSettings, FontHintingFullUnlessSwitchedOff) {
    EXPECT_EQ(application_font(Json::object()).hintingPreference(), QFont::PreferFullHinting);
    EXPECT_EQ(application_font(Json{{"font_hinting", true}}).hintingPreference(),
              QFont::PreferFullHinting);
    EXPECT_EQ(application_font(Json{{"font_hinting", false}}).hintingPreference(),
              QFont::PreferNoHinting);
    EXPECT_EQ(application_font(Json::object()).families().front(), "Consolas");
}

TEST(StartupSettings, SplashFitsTheBoxAndFollowsTheScaleFactorInTheEnvironment) {
    test::TempDir dir;
    const QString logo = QString::fromStdString((dir / "logo.png").string());
    // The logo is four times as wide as high: 1000x250 shrinks to 400x100, and a factor of 1.5
    // makes that 600x150.
    QImage(1000, 250, QImage::Format_ARGB32).save(logo);

    // A value inherited from the shell would change the first size.
    qunsetenv("QT_SCALE_FACTOR");
    EXPECT_EQ(splash_pixmap(logo).size(), QSize(400, 100));
    qputenv("QT_SCALE_FACTOR", "1.5");
    EXPECT_EQ(splash_pixmap(logo).size(), QSize(600, 150));
    qunsetenv("QT_SCALE_FACTOR");

    EXPECT_TRUE(splash_pixmap(QString::fromStdString((dir / "none.png").string())).isNull());
}
