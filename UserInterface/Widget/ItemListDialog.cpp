/*
 * Shows one editable row per text in a scrolling column and reads the result back from the rows.
 * There is no separate list of the entries: the rows_ layout is the only record, so adding or
 * deleting a row changes what row_editors() and items() return. The edited texts are therefore
 * read from the dialog itself, and cancelling does not restore the earlier ones.
 */
#include "UserInterface/Widget/ItemListDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariant>

#include "UserInterface/Widget/FluentIcon.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

ItemListDialog::ItemListDialog(const QStringList& items, QWidget* parent)
    : QDialog(parent), rows_(new QVBoxLayout), add_button_(new QPushButton(this)),
      yes_button_(new QPushButton(tr_ui("确定"), this)) {
    setObjectName("itemListDialog");
    setWindowTitle(tr_ui("编辑选项"));
    setMinimumWidth(450);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    auto* heading = new QLabel(windowTitle(), this);
    heading->setObjectName("dialogHeading");
    layout->addWidget(heading);

    // Model lists can be long: the rows scroll, the buttons stay in view.
    auto* holder = new QWidget;
    auto* holder_layout = new QVBoxLayout(holder);
    holder_layout->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(6);
    holder_layout->addLayout(rows_);
    // The stretch takes up spare height, so a few rows stay together at the top.
    holder_layout->addStretch(1);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("itemListScroll");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(holder);
    scroll->setMinimumHeight(240);
    layout->addWidget(scroll, 1);

    add_button_->setText(tr_ui("添加"));
    add_button_->setIcon(fluent_icon(FluentIcon::ADD));
    // The lambda drops the signal's checked flag and lets add_row() use its default empty text.
    connect(add_button_, &QPushButton::clicked, this, [this] { add_row(); });

    auto* cancel = new QPushButton(tr_ui("取消"), this);
    yes_button_->setProperty("primary", true);
    connect(yes_button_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add_button_);
    buttons->addStretch(1);
    buttons->addWidget(yes_button_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // Filled last, because add_row() needs rows_ to sit inside the holder already: that is what
    // gives each new row its parent.
    for (const QString& item : items)
        add_row(item);
}

void ItemListDialog::add_row(const QString& text) {
    auto* row = new QWidget;
    auto* row_layout = new QHBoxLayout(row);
    row_layout->setContentsMargins(0, 0, 0, 0);
    row_layout->setSpacing(6);
    auto* editor = new QLineEdit(text, row);
    auto* remove = new QToolButton(row);
    remove->setIcon(fluent_icon(FluentIcon::DELETE));
    remove->setToolTip(tr_ui("删除"));
    row_layout->addWidget(editor, 1);
    row_layout->addWidget(remove);
    rows_->addWidget(row);
    // Out of the layout at once (items() reads the layout); deleted later because the click
    // is still being delivered to the button inside the row.
    connect(remove, &QToolButton::clicked, this, [this, row] {
        rows_->removeWidget(row);
        row->hide();
        row->deleteLater();
    });
    // A blank row is there to be typed into, so it takes the focus; an empty entry passed to the
    // constructor does the same.
    if (text.isEmpty())
        editor->setFocus();
}

QList<QLineEdit*> ItemListDialog::row_editors() const {
    QList<QLineEdit*> editors;
    for (int i = 0; i < rows_->count(); ++i) {
        // widget() is null for a layout item that is not a widget, and such items are skipped.
        QWidget* row = rows_->itemAt(i)->widget();
        if (row)
            editors.append(row->findChild<QLineEdit*>());
    }
    return editors;
}

QStringList ItemListDialog::items() const {
    QStringList items;
    for (const QLineEdit* editor : row_editors()) {
        // Rows holding " a ", "" and "b" give "a" and "b"; duplicates are kept.
        const QString text = editor->text().trimmed();
        if (!text.isEmpty())
            items.append(text);
    }
    return items;
}

} // namespace lirane::ui
