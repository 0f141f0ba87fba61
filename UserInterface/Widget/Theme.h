#pragma once

#include <QColor>
#include <QObject>
#include <QString>

namespace lirane::ui {

enum class Theme { LIGHT, DARK };

// The colours custom-painted widgets draw with; the style sheets use the same values.
struct ThemePalette {
    QColor window;         // page background
    QColor navigation;     // navigation panel background
    QColor card;           // card background
    QColor card_hover;     // card under the mouse
    QColor border;         // card and control borders
    QColor text;           // body text and icons
    QColor secondary_text; // descriptions
    QColor subtle_fill;    // hovered navigation entries and tool buttons
};

// The application-wide theme: light or dark plus one accent colour. Widgets that paint
// themselves read `palette()` and repaint on `theme_changed`; everything else follows the
// style sheet that `set_theme` installs on the application.
class ThemeManager : public QObject {
    Q_OBJECT
public:
    static ThemeManager& instance();

    Theme theme() const { return theme_; }
    bool is_dark() const { return theme_ == Theme::DARK; }
    QColor theme_color() const { return theme_color_; }
    const ThemePalette& palette() const { return palette_; }

    // Installs the theme's style sheet on the running application (when there is one).
    void set_theme(Theme theme);
    void set_theme_color(const QColor& color);

    // The style sheet of a theme: Resource/Style/style.qss with the colours of
    // Resource/Style/<light|dark>.json and the accent shades filled in; empty (and a console
    // warning) when a file is missing.
    QString style_sheet(Theme theme) const;

Q_SIGNALS:
    void theme_changed(lirane::ui::Theme theme);

private:
    ThemeManager();
    void apply();

    Theme theme_ = Theme::LIGHT;
    QColor theme_color_{0x80, 0x8b, 0x9d};
    ThemePalette palette_;
};

inline ThemeManager& theme_manager() {
    return ThemeManager::instance();
}
inline bool is_dark_theme() {
    return ThemeManager::instance().is_dark();
}
inline const ThemePalette& theme_palette() {
    return ThemeManager::instance().palette();
}

// Qt strings from and to the core's UTF-8 std::string, and the localisation lookup for
// interface texts.
QString qs(const std::string& text);
std::string ss(const QString& text);
QString tr_ui(const char* text);

} // namespace lirane::ui
