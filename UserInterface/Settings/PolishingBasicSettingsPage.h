#pragma once

#include "UserInterface/Settings/SettingsPage.h"

namespace lirane::ui {

// What is polished (the source text or the translation) and how many preceding lines go with
// each request as context.
class PolishingBasicSettingsPage : public SettingsPage {
    Q_OBJECT
public:
    explicit PolishingBasicSettingsPage(QWidget* parent = nullptr);
};

} // namespace lirane::ui
