/*
 * Paints the rounded background and border shared by the project page's panels, in the current
 * theme's colours, and repaints when the theme changes.
 */
#include "UserInterface/EditView/PanelFrame.h"

#include <QPainter>

#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

PanelFrame::PanelFrame(QWidget* parent) : QFrame(parent) {
    connect(&theme_manager(), &ThemeManager::theme_changed, this, [this] { update(); });
}

void PanelFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemePalette& colours = theme_palette();
    painter.setPen(QPen(colours.border, 1));
    painter.setBrush(colours.card);
    // A one pixel pen is centred on the outline, so the rectangle is inset by half a pixel. At
    // width 100 it runs from 0.5 to 99.5 and the border is not cut off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

} // namespace lirane::ui
