/*
 * Edits one long text through a plain editor and, for a secret, a second masked one. The value
 * lives in text_: user edits in either editor reach it through take_edit, which also reports them,
 * and set_text pushes it back into both. set_revealed swaps which of a secret's editors is
 * visible.
 */
#include "UserInterface/Platform/TextAreaCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "UserInterface/Widget/CardHeading.h"
#include "UserInterface/Widget/FluentIcon.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

namespace {
constexpr int EDITOR_HEIGHT = 72;
}

TextAreaCard::TextAreaCard(const QString& title, const QString& description, Kind kind,
                           TextChanged text_changed, QWidget* parent)
    : CardFrame(parent), text_edit_(new QPlainTextEdit(this)), error_(new QLabel(this)),
      text_changed_(std::move(text_changed)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);

    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new CardHeading(title, description, 0, this));
    head->addStretch(1);
    layout->addLayout(head);

    text_edit_->setFixedHeight(EDITOR_HEIGHT);
    text_edit_->setTabChangesFocus(true);
    layout->addWidget(text_edit_);
    // textChanged also fires when the program sets the text, which is why set_text blocks it; the
    // masked editor's textEdited fires for typing alone and needs no blocker.
    connect(text_edit_, &QPlainTextEdit::textChanged, this,
            [this] { take_edit(text_edit_->toPlainText()); });

    if (kind == Kind::SECRET) {
        masked_edit_ = new QLineEdit(this);
        masked_edit_->setEchoMode(QLineEdit::Password);
        layout->addWidget(masked_edit_);
        connect(masked_edit_, &QLineEdit::textEdited, this, &TextAreaCard::take_edit);

        reveal_button_ = new QToolButton(this);
        reveal_button_->setCheckable(true);
        head->addWidget(reveal_button_, 0, Qt::AlignTop);
        connect(reveal_button_, &QToolButton::toggled, this, &TextAreaCard::set_revealed);
        // The button starts unchecked, so toggled would not fire here; the direct call hides the
        // plain editor and sets the icon.
        set_revealed(false);
    }

    error_->setObjectName("inputError");
    error_->setStyleSheet("color: #c42b1c; font-size: 12px;");
    error_->setWordWrap(true);
    error_->hide();
    layout->addWidget(error_);
}

void TextAreaCard::set_text(const QString& text) {
    text_ = text;
    // Comparing with text_ in take_edit would not be enough: the editor turns "a\r\nb" into
    // "a\nb", which would be reported as an edit by the user.
    const QSignalBlocker text_blocker(text_edit_);
    text_edit_->setPlainText(text);
    if (masked_edit_)
        masked_edit_->setText(text);
}

void TextAreaCard::set_placeholder_text(const QString& text) {
    text_edit_->setPlaceholderText(text);
    if (masked_edit_)
        masked_edit_->setPlaceholderText(text);
}

bool TextAreaCard::is_revealed() const {
    return !reveal_button_ || reveal_button_->isChecked();
}

void TextAreaCard::set_revealed(bool revealed) {
    if (!masked_edit_)
        return;
    {
        // Keeps setChecked from calling this method again through toggled when the change comes
        // from code and not from a click.
        const QSignalBlocker button_blocker(reveal_button_);
        reveal_button_->setChecked(revealed);
    }
    // The editor that was hidden takes over the text as it stands now.
    set_text(text_);
    text_edit_->setVisible(revealed);
    masked_edit_->setVisible(!revealed);
    refresh_reveal_button();
}

void TextAreaCard::set_error(const QString& message) {
    error_->setText(message);
    error_->setVisible(!message.isEmpty());
}

QString TextAreaCard::error() const {
    return error_->text();
}

void TextAreaCard::take_edit(const QString& text) {
    if (text == text_)
        return;
    // Stored before the callback runs, so a callback that reads text() gets the new value.
    text_ = text;
    if (text_changed_)
        text_changed_(this, text);
}

void TextAreaCard::refresh_reveal_button() {
    const bool revealed = reveal_button_->isChecked();
    reveal_button_->setIcon(fluent_icon(revealed ? FluentIcon::VIEW_OFF : FluentIcon::VIEW));
    reveal_button_->setToolTip(revealed ? tr_ui("隐藏密钥") : tr_ui("显示密钥"));
}

} // namespace lirane::ui
