/*
 * Builds a styled frame with a centred caption above a horizontal row, to which add_drop_area()
 * appends widgets from left to right.
 */
#include "UserInterface/Widget/InterfaceDropZoneWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace lirane::ui {

InterfaceDropZoneWidget::InterfaceDropZoneWidget(const QString& description, QWidget* parent)
    : QFrame(parent), areas_(new QHBoxLayout) {
    setObjectName("interface-drop-zone-widget");
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(17, 8, 17, 8);
    layout->setSpacing(15);

    auto* caption = new QLabel(description, this);
    caption->setObjectName("cardDescription");
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);

    areas_->setSpacing(15);
    // The row was created without a parent; nesting it here makes widgets added to it children of
    // this frame.
    layout->addLayout(areas_);
}

void InterfaceDropZoneWidget::add_drop_area(QWidget* widget) {
    areas_->addWidget(widget);
}

} // namespace lirane::ui
