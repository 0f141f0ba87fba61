/*
 * Paints a QIcon into a square of fixed size on each repaint, so a new icon or theme needs only
 * update(); a null icon leaves the widget blank.
 */
#include "UserInterface/Widget/IconWidget.h"

#include <QPainter>

#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

IconWidget::IconWidget(const QIcon& icon, int size, QWidget* parent)
    : QWidget(parent), icon_(icon) {
    setFixedSize(size, size);
    connect(&theme_manager(), &ThemeManager::theme_changed, this, [this] { update(); });
}

void IconWidget::set_icon(const QIcon& icon) {
    icon_ = icon;
    update();
}

void IconWidget::paintEvent(QPaintEvent*) {
    if (icon_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    icon_.paint(&painter, rect());
}

} // namespace lirane::ui
