/*
 * Shows a name field above a content editor and leaves saving to its opener. The save button
 * merely accepts the dialog and the cancel button rejects it, so the opener reads both texts after
 * acceptance. Blank input is accepted here too and comes back as an empty string.
 */
#include "UserInterface/Settings/PromptCardDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

PromptCardDialog::PromptCardDialog(QWidget* parent, const QString& name, const QString& content)
    : QDialog(parent), name_(new QLineEdit(name, this)),
      content_(new QPlainTextEdit(content, this)), save_(new QPushButton(tr_ui("保存"), this)) {
    setMinimumSize(900, 600);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(8);
    layout->addWidget(new QLabel(tr_ui("卡片名称:"), this));
    layout->addWidget(name_);
    layout->addWidget(new QLabel(tr_ui("提示词内容:"), this));
    // The stretch gives the editor the spare height when the dialog grows.
    layout->addWidget(content_, 1);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    save_->setProperty("primary", true);
    auto* cancel = new QPushButton(tr_ui("取消"), this);
    buttons->addWidget(save_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(save_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString PromptCardDialog::name() const {
    return name_->text().trimmed();
}

// Trims the two ends only; line breaks and indentation inside the prompt stay.
QString PromptCardDialog::content() const {
    return content_->toPlainText().trimmed();
}

} // namespace lirane::ui
