/*
 * Builds one clickable card from a JSON record, whose type decides the bottom row: two buttons for
 * "user", a caption for any other value. The card changes no prompt and not even its own highlight
 * when clicked. It only emits signals, and its owner answers them and calls set_selected.
 */
#include "UserInterface/Settings/PromptCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

PromptCard::PromptCard(Json record, QWidget* parent)
    : CardFrame(parent), record_(std::move(record)) {
    setObjectName("promptCard");
    setMinimumSize(200, 120);
    setMaximumHeight(180);
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(5);

    auto* name = new QLabel(qs(record_.value("name", "")), this);
    name->setObjectName("cardTitle");
    name->setWordWrap(true);
    layout->addWidget(name);

    // The cut comes before the folding, so 130 characters that include ten line breaks in a row
    // give a shorter preview.
    const QString content = qs(record_.value("content", ""));
    // Line breaks folded into blanks, so the preview shows text rather than empty lines; a
    // preview taller than the card is cut at the card's edge instead of pushing the buttons out.
    auto* preview = new QLabel(content.left(PREVIEW_LENGTH).simplified() + "...", this);
    preview->setObjectName("cardDescription");
    preview->setWordWrap(true);
    // Ignored discards the label's height hint, so the text gets only the height left between the
    // name and the bottom row.
    preview->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(preview, 1);

    auto* bottom = new QHBoxLayout();
    bottom->addStretch(1);
    // For other types edit_ and delete_ stay null, so callers must check edit_button() and
    // delete_button() before use.
    if (record_.value("type", "") == "user") {
        edit_ = new QPushButton(tr_ui("编辑"), this);
        delete_ = new QPushButton(tr_ui("删除"), this);
        for (auto* button : {edit_, delete_}) {
            button->setFocusPolicy(Qt::NoFocus);
            bottom->addWidget(button);
        }
        connect(edit_, &QPushButton::clicked, this, &PromptCard::edit_requested);
        connect(delete_, &QPushButton::clicked, this, &PromptCard::delete_requested);
    } else {
        auto* caption = new QLabel(tr_ui("系统预设"), this);
        caption->setObjectName("cardDescription");
        bottom->addWidget(caption);
    }
    layout->addLayout(bottom);
}

void PromptCard::set_selected(bool selected) {
    selected_ = selected;
    // The selector names the card itself, which keeps the border off the labels inside it.
    setStyleSheet(selected ? "QFrame#promptCard { border: 2px solid #0078D4; "
                             "background-color: rgba(0, 120, 212, 0.1); border-radius: 8px; }"
                           : QString());
}

void PromptCard::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the widget that was pressed, even with the pointer outside it, so
    // dragging off the card before letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->pos()))
        Q_EMIT clicked();
    CardFrame::mouseReleaseEvent(event);
}

} // namespace lirane::ui
