/*
 * A setting card that passes itself to an optional callback once its base is built.
 */
#include "UserInterface/Widget/EmptyCard.h"

namespace lirane::ui {

EmptyCard::EmptyCard(const QString& title, const QString& description, Init init, QWidget* parent)
    : SettingCard(title, description, parent) {
    if (init)
        init(this);
}

} // namespace lirane::ui
