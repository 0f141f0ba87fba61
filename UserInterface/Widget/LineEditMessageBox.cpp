/*
 * Builds a small dialog around one line edit and checks the text before closing. The yes button
 * leads to confirm(), which either shows the error label and stays open or passes the text to the
 * callback and accepts. Cancelling goes straight to reject(), so the callback does not run.
 */
#include "UserInterface/Widget/LineEditMessageBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariant>

#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

LineEditMessageBox::LineEditMessageBox(QWidget* window, const QString& title,
                                       Close message_box_close, const QString& default_text)
    : QDialog(window), line_edit_(new QLineEdit(default_text, this)),
      error_label_(new QLabel(tr_ui("内容不能为空"), this)),
      yes_button_(new QPushButton(tr_ui("确定"), this)),
      cancel_button_(new QPushButton(tr_ui("取消"), this)),
      message_box_close_(std::move(message_box_close)) {
    setObjectName("lineEditMessageBox");
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);

    auto* heading = new QLabel(title, this);
    heading->setObjectName("dialogHeading");
    layout->addWidget(heading);

    line_edit_->setFixedWidth(256);
    line_edit_->setClearButtonEnabled(true);
    layout->addWidget(line_edit_);
    error_label_->setObjectName("inputError");
    error_label_->hide();
    layout->addWidget(error_label_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    yes_button_->setProperty("primary", true);
    // Lets Enter in the editor press this button, and so go through the same check.
    yes_button_->setDefault(true);
    buttons->addWidget(yes_button_);
    buttons->addWidget(cancel_button_);
    layout->addLayout(buttons);

    connect(yes_button_, &QPushButton::clicked, this, &LineEditMessageBox::confirm);
    connect(cancel_button_, &QPushButton::clicked, this, &QDialog::reject);
    // The note goes away with the next change to the text, and returns only if another blank text
    // is confirmed.
    connect(line_edit_, &QLineEdit::textChanged, error_label_, &QWidget::hide);
}

void LineEditMessageBox::set_placeholder_text(const QString& text) {
    line_edit_->setPlaceholderText(text);
}

void LineEditMessageBox::confirm() {
    const QString text = line_edit_->text();
    // Trimming serves the check only: "  " is refused, while " a " is handed over with its spaces.
    if (text.trimmed().isEmpty()) {
        error_label_->show();
        line_edit_->setFocus();
        return;
    }
    // Runs before accept(), so the callback can still read the dialog while it is open.
    if (message_box_close_)
        message_box_close_(this, text);
    accept();
}

} // namespace lirane::ui
