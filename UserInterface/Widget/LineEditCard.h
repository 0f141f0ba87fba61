/*
 * Declares a setting card around a single line edit, with optional callbacks for setting it up and
 * for text changes.
 */
#pragma once

#include "UserInterface/Widget/SettingCard.h"

class QLineEdit;

namespace lirane::ui {

// A one-line text setting; the change callback fires on every edit.
class LineEditCard : public SettingCard {
    Q_OBJECT
public:
    using Init = std::function<void(LineEditCard*)>;
    using TextChanged = std::function<void(LineEditCard*, const QString&)>;

    // Both callbacks may be left out.
    LineEditCard(const QString& title, const QString& description, Init init = {},
                 TextChanged text_changed = {}, QWidget* parent = nullptr);

    QString get_text() const;
    void set_text(const QString& text);
    void set_placeholder_text(const QString& text);
    void set_fixed_width(int width);

    QLineEdit* line_edit() const { return line_edit_; }

private:
    // Created as a child of the card, so Qt deletes it along with the card.
    QLineEdit* line_edit_;
};

} // namespace lirane::ui
