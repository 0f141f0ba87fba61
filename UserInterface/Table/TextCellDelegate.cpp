/*
 * Supplies the in-cell text editor of a table and decides when its content goes back to the model.
 * The view creates the editor, fills it through setEditorData() and later calls setModelData(),
 * which writes when the document's modified flag is set. eventFilter() sees the editor's keys
 * first and turns a plain Enter into commit and close. Editors of another type fall through to the
 * base class.
 */
#include "UserInterface/Table/TextCellDelegate.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace lirane::ui {

QWidget* TextCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                        const QModelIndex& /*index*/) const {
    auto* editor = new QPlainTextEdit(parent);
    editor->setObjectName("tableCellEditor");
    editor->setFrameShape(QFrame::NoFrame);
    // Tab leaves the cell instead of typing a tab character.
    editor->setTabChangesFocus(true);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return editor;
}

void TextCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* text_editor = qobject_cast<QPlainTextEdit*>(editor);
    if (text_editor == nullptr) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    text_editor->setPlainText(index.data(Qt::EditRole).toString());
    text_editor->moveCursor(QTextCursor::End);
    // This is the baseline for setModelData(), so the flag has to be cleared after the text is
    // loaded; from here on it stands for the user's edits.
    text_editor->document()->setModified(false);
}

void TextCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
    auto* text_editor = qobject_cast<QPlainTextEdit*>(editor);
    if (text_editor == nullptr) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // The editor turns "\r\n" into "\n"; an untouched text must not come back as a change.
    if (text_editor->document()->isModified()) {
        model->setData(index, text_editor->toPlainText(), Qt::EditRole);
    }
}

void TextCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex& /*index*/) const {
    // The editor covers the whole cell, without the room the base class would leave for an icon.
    editor->setGeometry(option.rect);
}

bool TextCellDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QPlainTextEdit*>(object);
    if (editor != nullptr && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Shift is the one modifier tested, so Ctrl+Enter commits too.
        if (enter && !(key->modifiers() & Qt::ShiftModifier)) {
            // The commit comes before the close because the view reads the text from the editor
            // while handling it, and closing lets the view dispose of the editor.
            Q_EMIT commitData(editor);
            Q_EMIT closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
            return true;
        }
        if (enter) {
            // Qt's own handling of Shift+Enter inserts a line separator character; this inserts an
            // ordinary line break.
            editor->insertPlainText("\n");
            return true;
        }
    }
    // Escape, Tab and loss of focus are left to the base class.
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace lirane::ui
