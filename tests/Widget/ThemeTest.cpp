/*
 * Builds the light and dark style sheets from one accent colour and checks that no @name
 * placeholder is left in either, and that each has its own text colour and form of the accent.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "UserInterface/Widget/Theme.h"

using namespace lirane::ui;

namespace {
// Lists the placeholders still in the sheet, joined by ", ", so a failed comparison with "" prints
// their names.
std::string unresolved_names(const QString& sheet) {
    QStringList names;
    for (auto match = QRegularExpression("@[A-Za-z_]+").globalMatch(sheet); match.hasNext();) {
        names << match.next().captured(0);
    }
    return names.join(", ").toStdString();
}
} // namespace

TEST(Theme, EachThemeFillsEveryColourOfTheStyleSheet) {
    theme_manager().set_theme_color(QColor("#808b9d"));
    const QString light = theme_manager().style_sheet(Theme::LIGHT);
    const QString dark = theme_manager().style_sheet(Theme::DARK);
    ASSERT_FALSE(light.isEmpty());
    ASSERT_FALSE(dark.isEmpty());
    EXPECT_EQ(unresolved_names(light), "");
    EXPECT_EQ(unresolved_names(dark), "");

    // Light text on dark surfaces and the other way round; the accent reaches both.
    EXPECT_TRUE(light.contains("QWidget { color: #1b1b1b; }"));
    EXPECT_TRUE(dark.contains("QWidget { color: #f0f0f0; }"));
    EXPECT_TRUE(light.contains("#808b9d"));
    // The dark sheet takes the accent through lighter(125), a quarter brighter, instead of the raw
    // colour.
    EXPECT_TRUE(dark.contains(QColor("#808b9d").lighter(125).name()));
}
