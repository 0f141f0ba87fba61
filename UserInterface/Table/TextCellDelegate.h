#pragma once

#include <QStyledItemDelegate>

namespace lirane::ui {

// Edits a text cell in a multi-line editor, since the texts of games and books often hold line
// breaks: Enter commits, Shift+Enter starts a new line, Escape cancels. An editor whose text
// the user did not touch commits nothing, so opening and leaving a cell is never an edit.
class TextCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
};

} // namespace lirane::ui
