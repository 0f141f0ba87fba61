/*
 * Reads the settings file leniently, derives the scale factor and the font from it and prepares
 * the splash image; bad or missing input leads to a default instead of an error. The scale factor
 * has to be in the environment before splash_pixmap() runs to have an effect there.
 */
#include "UserInterface/AppWindow/StartupSettings.h"

#include <fstream>
#include <map>
#include <sstream>

#include "Base/ConfigKeys.h"

namespace lirane::ui {

Json pre_read_config(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Json::object();
    std::stringstream text;
    text << in.rdbuf();
    // A parse error gives a discarded value, which is not an object, so broken text ends as an
    // empty object, as a top-level array does.
    const Json config = Json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    return config.is_object() ? config : Json::object();
}

std::optional<QString> scale_factor_environment(const Json& config) {
    static const std::map<std::string, QString> factors = {
        {"50%", "0.50"}, {"75%", "0.75"}, {"125%", "1.25"}, {"150%", "1.50"}, {"200%", "2.00"}};
    const auto value = config.find(config_key::SCALE_FACTOR);
    if (value == config.end() || !value->is_string())
        return std::nullopt;
    const auto factor = factors.find(value->get<std::string>());
    if (factor == factors.end())
        return std::nullopt;
    return factor->second;
}

QFont application_font(const Json& config) {
    QFont font;
    font.setFamilies({"Consolas", "Noto Sans Mono CJK SC", "DejaVu Sans Mono", "monospace"});
    const auto hinting = config.find(config_key::FONT_HINTING);
    // A value of another type, such as the text "false", counts as true.
    const bool full_hinting =
        hinting == config.end() || !hinting->is_boolean() || hinting->get<bool>();
    font.setHintingPreference(full_hinting ? QFont::PreferFullHinting : QFont::PreferNoHinting);
    return font;
}

QPixmap splash_pixmap(const QString& logo_file) {
    QPixmap pixmap(logo_file);
    if (pixmap.isNull())
        return pixmap;
    // An 800 x 800 logo becomes 200 x 200 here, and a factor of 1.50 makes it 300 x 300 below.
    pixmap = pixmap.scaled(400, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    bool ok = false;
    const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    if (ok && factor > 0) {
        const QSize scaled(static_cast<int>(pixmap.width() * factor),
                           static_cast<int>(pixmap.height() * factor));
        pixmap = pixmap.scaled(scaled, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return pixmap;
}

} // namespace lirane::ui
