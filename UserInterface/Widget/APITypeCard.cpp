/*
 * Adds an optional icon to the front of a flow card's head row, creating the icon widget the first
 * time an icon is set.
 */
#include "UserInterface/Widget/APITypeCard.h"

#include <QHBoxLayout>

#include "UserInterface/Widget/IconWidget.h"

namespace lirane::ui {

namespace {
constexpr int ICON_SIZE = 20;
}

APITypeCard::APITypeCard(const QString& title, const QString& description, const QIcon& icon,
                         QWidget* parent, Init init)
    : FlowCard(title, description, Style{QMargins(16, 12, 16, 16), 12, 0, 4, false}, parent) {
    if (!icon.isNull())
        set_icon(icon);
    // Runs last, so the callback gets a card that already has its icon.
    if (init)
        init(this);
}

void APITypeCard::set_icon(const QIcon& icon) {
    // Later calls reuse the widget, so the head row never gains a second icon.
    if (icon_) {
        icon_->set_icon(icon);
        return;
    }
    icon_ = new IconWidget(icon, ICON_SIZE, this);
    head()->insertWidget(0, icon_, 0, Qt::AlignVCenter);
}

} // namespace lirane::ui
