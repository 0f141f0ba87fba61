#include "UserInterface/Widget/NavigationItem.h"

#include <QFocusEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "UserInterface/Widget/FluentIcon.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

namespace {
constexpr int ICON_LEFT = 12;  // icon start: centred in the compact rail's 40-pixel entries
constexpr int TEXT_LEFT = 44;  // label start, after the icon
constexpr int INDENT = 24;     // per level of a child entry
constexpr int CHEVRON = 12;    // chevron glyph size
constexpr int RADIUS = 5;      // corner of the hover and selection fill
constexpr int BAR_HEIGHT = 16; // selection bar
} // namespace

NavigationItem::NavigationItem(const QIcon& icon, const QString& text, bool selectable,
                               QWidget* parent)
    : QAbstractButton(parent), selectable_(selectable) {
    setIcon(icon);
    setText(text);
    setIconSize(QSize(16, 16));
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(HEIGHT);
    // Buttons default to never shrinking below their label; entries take the panel's width.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    // Keyboard users move through the panel with Tab; the page keeps focus otherwise.
    setFocusPolicy(Qt::TabFocus);
}

void NavigationItem::set_selected(bool selected) {
    if (selected_ == selected)
        return;
    selected_ = selected;
    update();
}

void NavigationItem::set_depth(int depth) {
    depth_ = depth;
    update();
}

void NavigationItem::set_has_children(bool has_children) {
    has_children_ = has_children;
    update();
}

void NavigationItem::set_expanded(bool expanded) {
    expanded_ = expanded;
    update();
}

QRect NavigationItem::chevron_rect() const {
    if (!has_children_ || compact())
        return {};
    return QRect(width() - 12 - CHEVRON - 8, 0, CHEVRON + 16, height());
}

QSize NavigationItem::sizeHint() const {
    const int text_width = fontMetrics().horizontalAdvance(text());
    return QSize(TEXT_LEFT + depth_ * INDENT + text_width + (has_children_ ? 40 : 16), HEIGHT);
}

bool NavigationItem::event(QEvent* event) {
    // In the compact rail the label is hidden, so it becomes the tooltip; read at hover time
    // so that a label changed later (the update button's "checking") shows as it is now.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        if (compact() && !text().isEmpty()) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QAbstractButton::event(event);
}

void NavigationItem::paintEvent(QPaintEvent*) {
    const ThemePalette& colours = theme_palette();
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    const QRectF box = QRectF(rect()).adjusted(0.5, 2.5, -0.5, -2.5);

    // The fill: the selected entry a shade stronger than a hovered one (so the two can be told
    // apart), stronger still when both, and lighter while pressed.
    const bool hovered = isEnabled() && underMouse();
    QColor fill = colours.subtle_fill;
    const int alpha = fill.alpha();
    if (isEnabled() && isDown())
        fill.setAlpha(alpha / 2);
    else if (selected_ && hovered)
        fill.setAlpha(alpha * 3 / 2);
    else if (hovered)
        fill.setAlpha(alpha * 2 / 3);
    else if (!selected_)
        fill = Qt::transparent;
    if (fill.alpha() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, RADIUS, RADIUS);
    }
    if (hasFocus() && keyboard_focus_) {
        painter.setPen(QPen(colours.text, 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), RADIUS, RADIUS);
    }

    if (selected_) {
        const QRectF bar(box.left() + 1, box.center().y() - BAR_HEIGHT / 2.0, 3, BAR_HEIGHT);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme_manager().theme_color());
        painter.drawRoundedRect(bar, 1.5, 1.5);
    }

    const int indent = compact() ? 0 : depth_ * INDENT;
    const QSize icon_size = iconSize();
    const QRect icon_rect(ICON_LEFT + 8 - icon_size.width() / 2 + indent,
                          (height() - icon_size.height()) / 2, icon_size.width(),
                          icon_size.height());
    icon().paint(&painter, icon_rect, Qt::AlignCenter,
                 isEnabled() ? QIcon::Normal : QIcon::Disabled);

    if (compact())
        return;

    int text_right = width() - 12;
    if (has_children_) {
        const QRect chevron(width() - 12 - CHEVRON - 4, (height() - CHEVRON) / 2, CHEVRON, CHEVRON);
        fluent_icon(expanded_ ? FluentIcon::CHEVRON_UP : FluentIcon::CHEVRON_DOWN)
            .paint(&painter, chevron, Qt::AlignCenter,
                   isEnabled() ? QIcon::Normal : QIcon::Disabled);
        text_right = chevron.left() - 4;
    }
    QColor text_colour = colours.text;
    if (!isEnabled())
        text_colour.setAlphaF(0.36);
    painter.setPen(text_colour);
    const QRect text_rect(TEXT_LEFT + indent, 0, text_right - TEXT_LEFT - indent, height());
    painter.drawText(text_rect, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(text(), Qt::ElideRight, text_rect.width()));
}

void NavigationItem::focusInEvent(QFocusEvent* event) {
    keyboard_focus_ =
        event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

void NavigationItem::enterEvent(QEvent* event) {
    QAbstractButton::enterEvent(event);
    update();
}

void NavigationItem::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    update();
}

} // namespace lirane::ui
