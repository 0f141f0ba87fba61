/*
 * Puts a line edit into a setting card and forwards the card's text, placeholder and width calls
 * to it.
 */
#include "UserInterface/Widget/LineEditCard.h"

#include <QLineEdit>

namespace lirane::ui {

LineEditCard::LineEditCard(const QString& title, const QString& description, Init init,
                           TextChanged text_changed, QWidget* parent)
    : SettingCard(title, description, parent), line_edit_(new QLineEdit(this)) {
    line_edit_->setFixedWidth(192);
    line_edit_->setClearButtonEnabled(true);
    add_widget(line_edit_);
    // Comes last, when the editor exists and is in the card. textChanged, unlike textEdited, is
    // also emitted when set_text() changes the text.
    finish(this, init, line_edit_, &QLineEdit::textChanged, text_changed);
}

QString LineEditCard::get_text() const {
    return line_edit_->text();
}

void LineEditCard::set_text(const QString& text) {
    line_edit_->setText(text);
}

void LineEditCard::set_placeholder_text(const QString& text) {
    line_edit_->setPlaceholderText(text);
}

void LineEditCard::set_fixed_width(int width) {
    line_edit_->setFixedWidth(width);
}

} // namespace lirane::ui
