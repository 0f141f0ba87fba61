/*
 * Checks that each icon listed by all_fluent_icons() has its file, and that a glyph read back from
 * a drawn pixmap has the theme's text colour or a fixed one.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPixmap>

#include "UserInterface/Widget/FluentIcon.h"
#include "UserInterface/Widget/Theme.h"

using namespace lirane::ui;

TEST(FluentIcon, EveryIconTheInterfaceNamesIsInstalled) {
    for (FluentIcon icon : all_fluent_icons()) {
        EXPECT_TRUE(QFile::exists(fluent_icon_file(icon))) << fluent_icon_file(icon).toStdString();
    }
}

namespace {
// The colour of the most opaque pixel: the glyph's own colour after tinting.
QColor glyph_colour(const QIcon& icon) {
    const QImage image = icon.pixmap(40, 40).toImage();
    // Starts with alpha 0, so an image with no visible pixel gives transparent; on a tie the first
    // pixel found wins.
    QColor best(Qt::transparent);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > best.alpha())
                best = image.pixelColor(x, y);
    return best;
}
} // namespace

TEST(FluentIcon, FollowsTheThemeOrAFixedColour) {
    theme_manager().set_theme(Theme::LIGHT);
    const QIcon themed = fluent_icon(FluentIcon::PLAY);
    EXPECT_EQ(glyph_colour(themed).rgb(), theme_palette().text.rgb());

    theme_manager().set_theme(Theme::DARK);
    // The icon made under the light theme is drawn again, so its colour has to be looked up at
    // drawing time.
    EXPECT_EQ(glyph_colour(themed).rgb(), theme_palette().text.rgb());
    EXPECT_EQ(glyph_colour(fluent_icon(FluentIcon::PLAY, Qt::red)).rgb(), QColor(Qt::red).rgb());
    theme_manager().set_theme(Theme::LIGHT);
}
