#include "UserInterface/Widget/CardSeparator.h"

namespace lirane::ui {

CardSeparator::CardSeparator(Qt::Orientation orientation, QWidget* parent) : QFrame(parent) {
    setObjectName("cardSeparator");
    setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    setFrameShadow(QFrame::Sunken);
    // One pixel across: the style sheet draws it as a plain line of the border colour.
    if (orientation == Qt::Horizontal)
        setFixedHeight(1);
    else
        setFixedWidth(1);
}

} // namespace lirane::ui
