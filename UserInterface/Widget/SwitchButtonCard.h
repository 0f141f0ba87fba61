/*
 * Declares the on/off variant of the setting row, which keeps no state of its own: the switch
 * inside holds the checked flag.
 */
#pragma once

#include "UserInterface/Widget/SettingCard.h"

namespace lirane::ui {

class SwitchButton;

// An on/off setting.
class SwitchButtonCard : public SettingCard {
    Q_OBJECT
public:
    using Init = std::function<void(SwitchButtonCard*)>;
    using CheckedChanged = std::function<void(SwitchButtonCard*, bool)>;

    SwitchButtonCard(const QString& title, const QString& description, Init init = {},
                     CheckedChanged checked_changed = {}, QWidget* parent = nullptr);

    // After construction, a call that flips the state runs the change callback too; setting the
    // state it already has does not.
    void set_checked(bool checked);
    bool is_checked() const;

    SwitchButton* switch_button() const { return switch_button_; }

private:
    SwitchButton* switch_button_;
};

} // namespace lirane::ui
