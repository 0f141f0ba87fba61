/*
 * Puts an integer spin box into a setting row and leaves storage and limits of the number to that
 * box.
 */
#include "UserInterface/Widget/SpinCard.h"

#include <QSpinBox>

namespace lirane::ui {

SpinCard::SpinCard(const QString& title, const QString& description, Init init,
                   ValueChanged value_changed, QWidget* parent)
    : SettingCard(title, description, parent), spin_box_(new QSpinBox(this)) {
    // Wide enough for the token limits and time-outs the settings pages hold.
    spin_box_->setMinimumWidth(128);
    add_widget(spin_box_);
    // Comes last because `init` may already use the spin box; qOverload picks the int signal where
    // Qt also declares a text overload.
    finish(this, init, spin_box_, qOverload<int>(&QSpinBox::valueChanged), value_changed);
}

// Set this before the value, since QSpinBox clamps to its range, which starts as 0 to 99.
void SpinCard::set_range(int minimum, int maximum) {
    spin_box_->setRange(minimum, maximum);
}

void SpinCard::set_value(int value) {
    spin_box_->setValue(value);
}

int SpinCard::value() const {
    return spin_box_->value();
}

} // namespace lirane::ui
