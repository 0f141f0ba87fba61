#include "UserInterface/Widget/Theme.h"

#include <QApplication>
#include <QFile>

#include "Base/Base.h"

namespace lirane::ui {

namespace {

ThemePalette palette_of(Theme theme) {
    if (theme == Theme::DARK) {
        return {QColor(32, 32, 32),    QColor(39, 39, 39),       QColor(45, 45, 45),
                QColor(52, 52, 52),    QColor(62, 62, 62),       QColor(240, 240, 240),
                QColor(160, 160, 160), QColor(255, 255, 255, 20)};
    }
    return {QColor(243, 243, 243), QColor(238, 240, 244), QColor(251, 251, 251),
            QColor(246, 246, 246), QColor(229, 229, 229), QColor(27, 27, 27),
            QColor(96, 96, 96),    QColor(0, 0, 0, 15)};
}

} // namespace

ThemeManager& ThemeManager::instance() {
    static ThemeManager manager;
    return manager;
}

ThemeManager::ThemeManager() : palette_(palette_of(Theme::LIGHT)) {}

void ThemeManager::set_theme(Theme theme) {
    theme_ = theme;
    palette_ = palette_of(theme);
    apply();
}

void ThemeManager::set_theme_color(const QColor& color) {
    theme_color_ = color;
    apply();
}

void ThemeManager::apply() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        app->setStyleSheet(style_sheet(theme_));
    }
    Q_EMIT theme_changed(theme_);
}

QString ThemeManager::style_sheet(Theme theme) const {
    const QString path =
        QStringLiteral("Resource/Style/%1.qss").arg(theme == Theme::DARK ? "dark" : "light");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Base::warning("The interface style " + path.toStdString() +
                      " could not be read; the window keeps the plain style.");
        return {};
    }
    QString sheet = QString::fromUtf8(file.readAll());
    // Longer names first so "@theme_color" does not eat the start of "@theme_color_light".
    sheet.replace("@theme_color_light", theme_color_.lighter(125).name());
    sheet.replace("@theme_color_dark", theme_color_.darker(115).name());
    sheet.replace("@theme_color", theme_color_.name());
    return sheet;
}

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

std::string ss(const QString& text) {
    return text.toStdString();
}

QString tr_ui(const char* text) {
    return qs(Base::tra(text));
}

} // namespace lirane::ui
