#pragma once

#include "UserInterface/Settings/SettingsPage.h"

namespace lirane::ui {

// How a task is cut into requests and run: the split mode with its line or token size, the
// number of parallel requests, the time-out and the round limit.
class TaskSettingsPage : public SettingsPage {
    Q_OBJECT
public:
    explicit TaskSettingsPage(QWidget* parent = nullptr);

private:
    // Only the size of the chosen split mode is shown.
    void show_size_of_mode();

    ComboBoxCard* mode_;
    SpinCard* lines_;
    SpinCard* tokens_;
};

} // namespace lirane::ui
