#pragma once

#include <QColor>
#include <QIcon>
#include <QString>
#include <vector>

namespace lirane::ui {

// The icons the interface uses, drawn from Microsoft's Fluent System Icons that setup installs
// into Resource/Icons. The names follow the navigation tables and pages; a new icon needs its
// file added to scripts/fluent-icons.txt and a row in FluentIcon.cpp.
enum class FluentIcon {
    ADD,
    ALBUM,
    APPLICATION,
    ARROW_DOWN,
    ARROW_LEFT,
    ARROW_UP,
    BOOK_SHELF,
    BRUSH,
    CALENDAR,
    CHECKMARK,
    CHEVRON_DOWN,
    CHEVRON_RIGHT,
    CHEVRON_UP,
    CLOSE,
    CONSTRACT,
    COPY,
    DELETE,
    DICTIONARY,
    DOCUMENT,
    DOWNLOAD,
    EDIT,
    ERROR_FILLED,
    EXPRESSIVE_INPUT_ENTRY,
    EXPORT,
    FILTER,
    FIT_PAGE,
    FOLDER,
    FOLDER_OPEN,
    FONT_SIZE,
    GLOBE,
    HISTORY,
    IMPORT,
    INFO_FILLED,
    IOT,
    KEY,
    LABEL,
    LINK,
    MENU,
    MORE,
    PALETTE,
    PAUSE,
    PENCIL_INK,
    PEOPLE,
    PLAY,
    QUICK_NOTE,
    RETURN,
    SAVE,
    SEARCH,
    SEARCH_MIRROR,
    SEND,
    SETTING,
    SHARE,
    SPEED,
    STOP,
    SUCCESS_FILLED,
    SYNC,
    TABLE,
    TIMER,
    TRENDING,
    UPDATE,
    UPLOAD,
    USAGE,
    VIEW,
    VIEW_OFF,
    WAND,
    WARNING_FILLED,
    ZIP_FOLDER,
    ZOOM,
};

// An icon drawn in the theme's text colour at paint time, so it follows theme switches and
// stays sharp at any scale.
QIcon fluent_icon(FluentIcon icon);
// The same icon in a fixed colour (white on accent buttons, the info bar kinds).
QIcon fluent_icon(FluentIcon icon, const QColor& color);
// The installed file that holds the icon, relative to the application folder.
QString fluent_icon_file(FluentIcon icon);
// Every icon, for checks that all of them are installed.
const std::vector<FluentIcon>& all_fluent_icons();

} // namespace lirane::ui
