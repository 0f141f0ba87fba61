/*
 * Wraps a combo box in a setting card and forwards the card's small interface to it.
 */
#include "UserInterface/Widget/ComboBoxCard.h"

#include <QComboBox>

namespace lirane::ui {

ComboBoxCard::ComboBoxCard(const QString& title, const QString& description,
                           const QStringList& items, Init init, TextChanged current_text_changed,
                           QWidget* parent)
    : SettingCard(title, description, parent), combo_box_(new QComboBox(this)) {
    // Filling an empty box selects its first entry and changes the current text, so this is done
    // before finish() receives the signal and the callbacks.
    combo_box_->addItems(items);
    add_widget(combo_box_);
    finish(this, init, combo_box_, &QComboBox::currentTextChanged, current_text_changed);
}

void ComboBoxCard::set_items(const QStringList& items) {
    // Clearing drops the selection, and the first entry added becomes current. The earlier choice
    // is not restored, and the box emits its change signals along the way.
    combo_box_->clear();
    combo_box_->addItems(items);
}

int ComboBoxCard::find_text(const QString& text) const {
    return combo_box_->findText(text);
}

QString ComboBoxCard::get_current_text() const {
    return combo_box_->currentText();
}

void ComboBoxCard::set_current_index(int index) {
    // An index of -1, as find_text() returns for an absent text, leaves nothing selected.
    combo_box_->setCurrentIndex(index);
}

} // namespace lirane::ui
