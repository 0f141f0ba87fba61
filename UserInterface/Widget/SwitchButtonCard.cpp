#include "UserInterface/Widget/SwitchButtonCard.h"

#include "UserInterface/Widget/SwitchButton.h"

namespace lirane::ui {

SwitchButtonCard::SwitchButtonCard(const QString& title, const QString& description, Init init,
                                   CheckedChanged checked_changed, QWidget* parent)
    : SettingCard(title, description, parent), switch_button_(new SwitchButton(this)) {
    // The card's title says what is switched; "on"/"off" beside the switch would only repeat it.
    switch_button_->set_on_text({});
    switch_button_->set_off_text({});
    add_widget(switch_button_);
    finish(this, init, switch_button_, &SwitchButton::toggled, checked_changed);
}

void SwitchButtonCard::set_checked(bool checked) {
    switch_button_->setChecked(checked);
}

bool SwitchButtonCard::is_checked() const {
    return switch_button_->isChecked();
}

} // namespace lirane::ui
