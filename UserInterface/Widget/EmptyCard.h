#pragma once

#include "UserInterface/Widget/SettingCard.h"

namespace lirane::ui {

// A title and description with no control of its own: pages append their buttons with
// add_widget and add_spacing.
class EmptyCard : public SettingCard {
    Q_OBJECT
public:
    using Init = std::function<void(EmptyCard*)>;

    EmptyCard(const QString& title, const QString& description, Init init = {},
              QWidget* parent = nullptr);
};

} // namespace lirane::ui
