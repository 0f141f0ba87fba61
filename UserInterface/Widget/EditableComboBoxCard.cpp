/*
 * A setting card with an editable combo box and a tool button whose menu either opens a list
 * dialog or emits a request to fetch names. Confirming the dialog sends its rows to
 * apply_edited_items, which replaces the entries through set_items and then emits items_changed.
 * The editor's text is treated apart from the entries, so it may hold a value that is not in the
 * list.
 */
#include "UserInterface/Widget/EditableComboBoxCard.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>

#include "UserInterface/Widget/FluentIcon.h"
#include "UserInterface/Widget/ItemListDialog.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

EditableComboBoxCard::EditableComboBoxCard(const QString& title, const QString& description,
                                           const QStringList& items, Init init,
                                           TextChanged current_text_changed,
                                           IndexChanged current_index_changed, QWidget* parent)
    : SettingCard(title, description, parent), combo_box_(new QComboBox(this)),
      tool_button_(new QToolButton(this)) {
    combo_box_->setEditable(true);
    // Without this, pressing Enter would add the typed text to the entries, and items() would
    // return it as part of the list.
    combo_box_->setInsertPolicy(QComboBox::NoInsert);
    combo_box_->setMinimumWidth(192);
    combo_box_->addItems(items);
    add_widget(combo_box_);

    auto* menu = new QMenu(tool_button_);
    menu->addAction(fluent_icon(FluentIcon::EDIT), tr_ui("编辑列表"), this,
                    [this] { edit_items(); });
    menu->addAction(fluent_icon(FluentIcon::DOWNLOAD), tr_ui("从接口获取模型"), this,
                    &EditableComboBoxCard::fetch_models_requested);
    tool_button_->setIcon(fluent_icon(FluentIcon::EDIT));
    tool_button_->setMenu(menu);
    tool_button_->setPopupMode(QToolButton::InstantPopup);
    add_widget(tool_button_);

    // init runs before the callbacks are connected, so a starting value set in it does not reach
    // them as a change.
    if (init)
        init(this);
    connect_change(this, combo_box_, &QComboBox::currentTextChanged, current_text_changed);
    connect_change(this, combo_box_, qOverload<int>(&QComboBox::currentIndexChanged),
                   current_index_changed);
}

void EditableComboBoxCard::set_items(const QStringList& items) {
    const QString text = combo_box_->currentText();
    {
        // clear() empties the editor and adding to an empty box selects its first entry. The
        // blocker keeps listeners from seeing these passing values, and the text is put back last
        // because both calls overwrite it.
        const QSignalBlocker blocker(combo_box_);
        combo_box_->clear();
        combo_box_->addItems(items);
        combo_box_->setEditText(text);
    }
}

QStringList EditableComboBoxCard::items() const {
    QStringList items;
    for (int i = 0; i < combo_box_->count(); ++i)
        items.append(combo_box_->itemText(i));
    return items;
}

int EditableComboBoxCard::find_text(const QString& text) const {
    return combo_box_->findText(text);
}

QString EditableComboBoxCard::get_current_text() const {
    return combo_box_->currentText();
}

void EditableComboBoxCard::set_current_index(int index) {
    combo_box_->setCurrentIndex(index);
}

void EditableComboBoxCard::set_fixed_width(int width) {
    combo_box_->setFixedWidth(width);
}

void EditableComboBoxCard::set_placeholder_text(const QString& text) {
    combo_box_->lineEdit()->setPlaceholderText(text);
}

ItemListDialog* EditableComboBoxCard::edit_items() {
    auto* dialog = new ItemListDialog(items(), window());
    // The dialog deletes itself once closed, so callers may use the returned pointer only until
    // then.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this,
            [this, dialog] { apply_edited_items(dialog->items()); });
    // open() returns at once; the result arrives later through the accepted signal.
    dialog->open();
    return dialog;
}

void EditableComboBoxCard::apply_edited_items(const QStringList& items) {
    // Emptying every row is far more likely a slip than a wish for no choices at all.
    if (items.isEmpty())
        return;
    set_items(items);
    // Emitted only for edits made in the dialog. set_items does not emit it, so a listener may
    // call set_items without starting a loop.
    Q_EMIT items_changed(items);
}

} // namespace lirane::ui
