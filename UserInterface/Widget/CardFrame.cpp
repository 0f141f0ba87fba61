#include "UserInterface/Widget/CardFrame.h"

namespace lirane::ui {

CardFrame::CardFrame(QWidget* parent) : QFrame(parent) {
    // Style sheets only track :hover on widgets that ask for hover events.
    setAttribute(Qt::WA_Hover);
    setAttribute(Qt::WA_StyledBackground);
}

} // namespace lirane::ui
