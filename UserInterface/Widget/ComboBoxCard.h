/*
 * Declares a setting card around one combo box, where a choice is read as text and set by index;
 * find_text() turns the one into the other.
 */
#pragma once

#include <QStringList>

#include "UserInterface/Widget/SettingCard.h"

class QComboBox;

namespace lirane::ui {

// A setting chosen from a fixed drop-down list.
class ComboBoxCard : public SettingCard {
    Q_OBJECT
public:
    using Init = std::function<void(ComboBoxCard*)>;
    using TextChanged = std::function<void(ComboBoxCard*, const QString&)>;

    // Both callbacks are optional, and each receives the card itself as its first argument.
    ComboBoxCard(const QString& title, const QString& description, const QStringList& items = {},
                 Init init = {}, TextChanged current_text_changed = {}, QWidget* parent = nullptr);

    // Replaces the entries.
    void set_items(const QStringList& items);
    int find_text(const QString& text) const; // -1 when absent
    // Empty when nothing is selected, as in a box without entries.
    QString get_current_text() const;
    void set_current_index(int index);

    QComboBox* combo_box() const { return combo_box_; }

private:
    // A child of the card, deleted with it by Qt.
    QComboBox* combo_box_;
};

} // namespace lirane::ui
