#pragma once

#include "UserInterface/Settings/SettingsPage.h"

namespace lirane::ui {

// Where and how results are written: output folders, file name suffix, bilingual order,
// encoding and the conversion between Chinese scripts.
class OutputSettingsPage : public SettingsPage {
    Q_OBJECT
public:
    // The OpenCC configurations offered for the script conversion.
    static const std::vector<std::string>& opencc_presets();

    explicit OutputSettingsPage(QWidget* parent = nullptr);
};

} // namespace lirane::ui
