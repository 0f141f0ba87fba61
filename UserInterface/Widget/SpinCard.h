/*
 * Declares the integer variant of the setting row, whose two optional callbacks receive the card
 * itself, so they can read or adjust it without capturing a pointer.
 */
#pragma once

#include "UserInterface/Widget/SettingCard.h"

class QSpinBox;

namespace lirane::ui {

// An integer setting.
class SpinCard : public SettingCard {
    Q_OBJECT
public:
    using Init = std::function<void(SpinCard*)>;
    using ValueChanged = std::function<void(SpinCard*, int)>;

    SpinCard(const QString& title, const QString& description, Init init = {},
             ValueChanged value_changed = {}, QWidget* parent = nullptr);

    void set_range(int minimum, int maximum);
    // Once the constructor is done, a call that alters the number also runs the change callback,
    // just as typing does.
    void set_value(int value);
    int value() const;

    QSpinBox* spin_box() const { return spin_box_; }

private:
    QSpinBox* spin_box_;
};

} // namespace lirane::ui
