/*
 * Turns icon names into QIcons that draw tinted SVG files. A table maps each name to its file, a
 * parsed renderer is kept per icon, and the icon engine renders and tints the glyph whenever Qt
 * asks for a paint or a pixmap. Because the colour is chosen at that moment, an icon without a
 * fixed colour takes the theme's current text colour.
 */
#include "UserInterface/Widget/FluentIcon.h"

#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <map>
#include <memory>
#include <optional>

#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

namespace {

// The only list of file names, given without folder and extension, which fluent_icon_file adds. An
// enum value without a row here makes map::at throw std::out_of_range, and that happens when the
// icon is first drawn, not when it is created.
const std::map<FluentIcon, const char*>& icon_files() {
    static const std::map<FluentIcon, const char*> files = {
        {FluentIcon::ADD, "add_20_regular"},
        {FluentIcon::ALBUM, "album_20_regular"},
        {FluentIcon::APPLICATION, "apps_20_regular"},
        {FluentIcon::ARROW_DOWN, "arrow_down_20_regular"},
        {FluentIcon::ARROW_LEFT, "arrow_left_20_regular"},
        {FluentIcon::ARROW_UP, "arrow_up_20_regular"},
        {FluentIcon::BOOK_SHELF, "library_20_regular"},
        {FluentIcon::BRUSH, "paint_brush_20_regular"},
        {FluentIcon::CALENDAR, "calendar_ltr_20_regular"},
        {FluentIcon::CHECKMARK, "checkmark_20_regular"},
        {FluentIcon::CHEVRON_DOWN, "chevron_down_20_regular"},
        {FluentIcon::CHEVRON_RIGHT, "chevron_right_20_regular"},
        {FluentIcon::CHEVRON_UP, "chevron_up_20_regular"},
        {FluentIcon::CLOSE, "dismiss_20_regular"},
        {FluentIcon::CONSTRACT, "dark_theme_20_regular"},
        {FluentIcon::COPY, "copy_20_regular"},
        {FluentIcon::DELETE, "delete_20_regular"},
        {FluentIcon::DICTIONARY, "book_letter_20_regular"},
        {FluentIcon::DOCUMENT, "document_20_regular"},
        {FluentIcon::DOWNLOAD, "arrow_download_20_regular"},
        {FluentIcon::EDIT, "edit_20_regular"},
        {FluentIcon::ERROR_FILLED, "error_circle_20_filled"},
        {FluentIcon::EXPRESSIVE_INPUT_ENTRY, "slide_text_20_regular"},
        {FluentIcon::EXPORT, "arrow_export_up_20_regular"},
        {FluentIcon::FILTER, "filter_20_regular"},
        {FluentIcon::FIT_PAGE, "zoom_fit_20_regular"},
        {FluentIcon::FOLDER, "folder_20_regular"},
        {FluentIcon::FOLDER_OPEN, "folder_open_20_regular"},
        {FluentIcon::FONT_SIZE, "text_font_size_20_regular"},
        {FluentIcon::GLOBE, "globe_20_regular"},
        {FluentIcon::HISTORY, "history_20_regular"},
        {FluentIcon::IMPORT, "arrow_import_20_regular"},
        {FluentIcon::INFO_FILLED, "info_20_filled"},
        {FluentIcon::IOT, "iot_20_regular"},
        {FluentIcon::KEY, "key_20_regular"},
        {FluentIcon::LABEL, "tag_20_regular"},
        {FluentIcon::LINK, "link_20_regular"},
        {FluentIcon::MENU, "navigation_20_regular"},
        {FluentIcon::MORE, "more_horizontal_20_regular"},
        {FluentIcon::PALETTE, "color_20_regular"},
        {FluentIcon::PAUSE, "pause_20_regular"},
        {FluentIcon::PENCIL_INK, "pen_20_regular"},
        {FluentIcon::PEOPLE, "people_20_regular"},
        {FluentIcon::PLAY, "play_20_regular"},
        {FluentIcon::QUICK_NOTE, "note_20_regular"},
        {FluentIcon::RETURN, "arrow_counterclockwise_20_regular"},
        {FluentIcon::SAVE, "save_20_regular"},
        {FluentIcon::SEARCH, "search_20_regular"},
        {FluentIcon::SEARCH_MIRROR, "search_square_20_regular"},
        {FluentIcon::SEND, "send_20_regular"},
        {FluentIcon::SETTING, "settings_20_regular"},
        {FluentIcon::SHARE, "share_20_regular"},
        {FluentIcon::SPEED, "top_speed_20_regular"},
        {FluentIcon::STOP, "record_stop_20_regular"},
        {FluentIcon::SUCCESS_FILLED, "checkmark_circle_20_filled"},
        {FluentIcon::SYNC, "arrow_clockwise_20_regular"},
        {FluentIcon::TABLE, "table_20_regular"},
        {FluentIcon::TIMER, "timer_20_regular"},
        {FluentIcon::TRENDING, "data_trending_20_regular"},
        {FluentIcon::UPDATE, "arrow_sync_20_regular"},
        {FluentIcon::UPLOAD, "arrow_upload_20_regular"},
        {FluentIcon::USAGE, "data_usage_20_regular"},
        {FluentIcon::VIEW, "eye_20_regular"},
        {FluentIcon::VIEW_OFF, "eye_off_20_regular"},
        {FluentIcon::WAND, "text_grammar_wand_20_regular"},
        {FluentIcon::WARNING_FILLED, "warning_20_filled"},
        {FluentIcon::ZIP_FOLDER, "folder_zip_20_regular"},
        {FluentIcon::ZOOM, "zoom_in_20_regular"},
    };
    return files;
}

// One parsed renderer per icon file for the whole process (interface thread only).
QSvgRenderer* renderer_for(FluentIcon icon) {
    static QHash<int, std::shared_ptr<QSvgRenderer>> renderers;
    auto& slot = renderers[static_cast<int>(icon)];
    // The lookup above inserts an empty pointer for an icon not seen before, and this fills it. A
    // renderer whose file failed to load is kept too, so the file is not tried again while the
    // process runs.
    if (!slot)
        slot = std::make_shared<QSvgRenderer>(fluent_icon_file(icon));
    return slot.get();
}

// Renders the black glyph, then paints the colour through it: the icons carry no colour of
// their own, which is what lets one file serve both themes.
QImage render_tinted(FluentIcon icon, const QSize& size, const QColor& color) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. They must be transparent first, because the tint below
    // lands wherever the alpha is above zero.
    image.fill(Qt::transparent);
    QSvgRenderer* renderer = renderer_for(icon);
    // A file that cannot be read or parsed gives a blank icon instead of an error.
    if (!renderer->isValid())
        return image;
    QPainter painter(&image);
    renderer->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    // SourceIn multiplies the new colour by the alpha already in the image, so the glyph has to be
    // drawn before this. An edge pixel with alpha 0.5 under an opaque colour stays at 0.5, which
    // keeps the edges smooth.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    return image;
}

// Holds just the icon's name and an optional colour. No tinted image is kept between calls, so
// after a theme switch a repaint is enough to show the new colour.
class FluentIconEngine : public QIconEngine {
public:
    FluentIconEngine(FluentIcon icon, std::optional<QColor> color) : icon_(icon), color_(color) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        // Renders in device pixels: a 20 by 20 rect at a ratio of 1.5 gets a 30 by 30 image. Drawn
        // into the same rect, it is not enlarged and stays sharp.
        QImage image = render_tinted(icon_, rect.size() * ratio, colour_for(mode));
        image.setDevicePixelRatio(ratio);
        painter->drawImage(rect, image);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        // The size is taken as a pixel count and the pixmap keeps a ratio of 1, unlike in paint,
        // which scales by the device's ratio.
        return QPixmap::fromImage(render_tinted(icon_, size, colour_for(mode)));
    }

    // QIcon uses this when a shared icon has to be detached. Passing the optional on as it is
    // keeps a copy without a fixed colour tied to the theme.
    QIconEngine* clone() const override { return new FluentIconEngine(icon_, color_); }

private:
    // An unset colour is read from the palette on each call and never stored. Disabled scales the
    // alpha the colour already has, so 0.5 becomes 0.18; the other modes look the same as normal.
    QColor colour_for(QIcon::Mode mode) const {
        QColor color = color_.value_or(theme_palette().text);
        if (mode == QIcon::Disabled)
            color.setAlphaF(color.alphaF() * 0.36);
        return color;
    }

    FluentIcon icon_;
    std::optional<QColor> color_;
};

} // namespace

QIcon fluent_icon(FluentIcon icon) {
    // QIcon takes ownership of the engine, so nothing here deletes it.
    return QIcon(new FluentIconEngine(icon, std::nullopt));
}

QIcon fluent_icon(FluentIcon icon, const QColor& color) {
    // A fixed colour ignores theme switches but is still faded in disabled mode.
    return QIcon(new FluentIconEngine(icon, color));
}

QString fluent_icon_file(FluentIcon icon) {
    return QStringLiteral("Resource/Icons/%1.svg").arg(icon_files().at(icon));
}

const std::vector<FluentIcon>& all_fluent_icons() {
    // Built from the table's keys on the first call, so the list cannot drift from the table.
    // std::map sorts its keys, which gives the order of the enum.
    static const std::vector<FluentIcon> icons = [] {
        std::vector<FluentIcon> list;
        for (const auto& [icon, file] : icon_files())
            list.push_back(icon);
        return list;
    }();
    return icons;
}

} // namespace lirane::ui
