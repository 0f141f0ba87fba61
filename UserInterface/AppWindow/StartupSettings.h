#pragma once

#include <QFont>
#include <QPixmap>
#include <QString>
#include <filesystem>
#include <optional>

#include "Base/Json.h"

namespace lirane::ui {

// The two settings the program needs before any window exists, read without a lock and
// without writing anything: a missing or unreadable file gives an empty map.
Json pre_read_config(const std::filesystem::path& file);

// The QT_SCALE_FACTOR value chosen by `scale_factor` ("50%" … "200%"); nothing for "AUTO",
// "100%", anything else or a missing key, so the window system's own choice stands.
std::optional<QString> scale_factor_environment(const Json& config);

// The application font: "Consolas" where it is installed, otherwise the closest monospaced
// families that also cover CJK text; full hinting unless `font_hinting` is false.
QFont application_font(const Json& config);

// The splash image: the logo at most 400 x 200 (aspect kept), scaled again by the
// QT_SCALE_FACTOR in the environment when there is one. An empty pixmap when the file is
// missing; start-up goes on without an image.
QPixmap splash_pixmap(const QString& logo_file);

} // namespace lirane::ui
