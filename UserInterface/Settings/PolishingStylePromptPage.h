#pragma once

#include "UserInterface/Settings/SettingsPage.h"

class QPlainTextEdit;

namespace lirane::ui {

// The optional style section of the polishing prompt: whether it is sent, and its text, which
// is stored when the user saves it (not on every keystroke).
class PolishingStylePromptPage : public SettingsPage {
    Q_OBJECT
public:
    explicit PolishingStylePromptPage(QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return editor_; }
    // The command bar's two actions.
    void save_text();
    // Asks first; on confirmation stores the default text and shows it.
    void reset_text();

private:
    QPlainTextEdit* editor_;
};

} // namespace lirane::ui
