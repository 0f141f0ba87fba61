/*
 * Holds the current theme and accent colour and turns them into one application style sheet. Both
 * setters store their value first and then go through apply, which installs the sheet and emits
 * theme_changed, so listeners already read the new colours. The sheet is rebuilt from the resource
 * files on each change. The string helpers at the end convert between Qt and standard strings for
 * the interface code.
 */
#include "UserInterface/Widget/Theme.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "Base/Base.h"

namespace lirane::ui {

namespace {

// The colours are matched to the ThemePalette fields by position, so a field added or moved there
// has to be added or moved in both lists. The last entry is translucent and tints whatever lies
// below it.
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
    // The cast gives null when no QApplication exists; the signal is still emitted then.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        app->setStyleSheet(style_sheet(theme_));
    }
    Q_EMIT theme_changed(theme_);
}

namespace {

QString read_style_file(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Base::warning("The interface style " + path.toStdString() +
                      " could not be read; the window keeps the plain style.");
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

} // namespace

// One style sheet serves both themes: its @names are looked up in the theme's colour table,
// whose values may in turn name the accent shades, hence the second pass.
QString ThemeManager::style_sheet(Theme theme) const {
    const QString sheet = read_style_file("Resource/Style/style.qss");
    const QString colour_file =
        QStringLiteral("Resource/Style/%1.json").arg(theme == Theme::DARK ? "dark" : "light");
    // Unreadable or invalid JSON ends up as an empty object, which the check below turns into an
    // empty style sheet.
    const QJsonObject colours =
        QJsonDocument::fromJson(read_style_file(colour_file).toUtf8()).object();
    if (sheet.isEmpty() || colours.isEmpty())
        return {};

    QHash<QString, QString> values;
    for (auto entry = colours.begin(); entry != colours.end(); ++entry) {
        values.insert(entry.key(), entry.value().toString());
    }
    // Inserted after the file's entries, so the accent shades replace entries of the same name.
    values.insert("theme_color", theme_color_.name());
    values.insert("theme_color_light", theme_color_.lighter(125).name());
    values.insert("theme_color_dark", theme_color_.darker(115).name());

    // The match takes the longest run of letters and underscores, so @theme_color_light is not cut
    // short at @theme_color. Digits end a name.
    static const QRegularExpression name("@([A-Za-z_]+)");
    QString result = sheet;
    // If a colour entry holds "@theme_color", the first pass inserts that text and the second
    // turns it into #808b9d for the default accent. A longer chain of names would need more
    // passes.
    for (int pass = 0; pass < 2; ++pass) {
        QString next;
        int last = 0;
        for (auto match = name.globalMatch(result); match.hasNext();) {
            const auto found = match.next();
            next += result.mid(last, found.capturedStart() - last);
            // An unknown name falls back to the matched text, so it stays in the sheet unchanged.
            next += values.value(found.captured(1), found.captured(0));
            last = found.capturedEnd();
        }
        next += result.mid(last);
        result = next;
    }
    return result;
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
