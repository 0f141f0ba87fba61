/*
 * A layout that fills lines from left to right and wraps at the right edge. The same pass in
 * arrange serves both heightForWidth, which only measures, and setGeometry, which also moves the
 * items, so the reported height matches the placement. The layout owns its layout items, but
 * deleting a widget's item leaves the widget alive.
 */
#include "UserInterface/Widget/FlowLayout.h"

#include <QWidget>

namespace lirane::ui {

FlowLayout::FlowLayout(QWidget* parent, int spacing)
    : QLayout(parent), horizontal_spacing_(spacing), vertical_spacing_(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    // QLayout leaves its items to the subclass to delete. takeAt returns null on an empty list,
    // which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

QList<QWidget*> FlowLayout::take_all_widgets() {
    QList<QWidget*> widgets;
    while (QLayoutItem* item = takeAt(0)) {
        if (QWidget* widget = item->widget())
            widgets.append(widget);
        // Items without a widget, such as spacers, are dropped here and do not appear in the
        // result.
        delete item;
    }
    return widgets;
}

void FlowLayout::addItem(QLayoutItem* item) {
    items_.append(item);
    invalidate();
}

int FlowLayout::count() const {
    return static_cast<int>(items_.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    // Qt walks a layout by raising the index until it gets null, so an index past the end is a
    // normal call and must not reach the list's own access.
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= items_.size())
        return nullptr;
    QLayoutItem* item = items_.takeAt(index);
    invalidate();
    return item;
}

int FlowLayout::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::sizeHint() const {
    // Preferably everything on one line; heightForWidth says how tall a narrower one gets.
    QSize size;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        // Spacing goes between items only: widths 50 and 30 with a spacing of 8 give 88.
        if (size.width() > 0)
            size.rwidth() += horizontal_spacing_;
        size.rwidth() += item->sizeHint().width();
        size.setHeight(std::max(size.height(), item->sizeHint().height()));
    }
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::minimumSize() const {
    // The widest item must fit on a line of its own.
    QSize size;
    for (const QLayoutItem* item : items_)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int line_height = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue; // hidden widgets take no room
        const QSize size = item->sizeHint();
        // The first item of a line never wraps, so one wider than the area does not leave an empty
        // line above it. QRect::right() is one less than the true edge, hence the + 1. In an area
        // 100 wide with a spacing of 8, after an item of 60 the next starts at 68: a width of 32
        // ends at 100 and fits, 40 wraps.
        if (x > area.x() && x + size.width() > area.right() + 1) {
            x = area.x();
            y += line_height + vertical_spacing_;
            line_height = 0;
        }
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), size));
        x += size.width() + horizontal_spacing_;
        line_height = std::max(line_height, size.height());
    }
    const QMargins margins = contentsMargins();
    // y already includes the top margin, so only the bottom one is added. Two lines of height 20
    // with a spacing of 8 and no margins give 28 + 20 = 48.
    return y + line_height - rect.y() + margins.bottom();
}

} // namespace lirane::ui
