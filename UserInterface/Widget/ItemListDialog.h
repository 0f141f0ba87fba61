#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace lirane::ui {

// Edits a list of short texts (the model names a platform offers): one editable row per
// entry with its own delete button, and a button that appends an empty row.
class ItemListDialog : public QDialog {
    Q_OBJECT
public:
    explicit ItemListDialog(const QStringList& items, QWidget* parent = nullptr);

    // The rows' trimmed texts in order, blank rows left out.
    QStringList items() const;

    void add_row(const QString& text = {});
    QList<QLineEdit*> row_editors() const;
    QPushButton* add_button() const { return add_button_; }
    QPushButton* yes_button() const { return yes_button_; }

private:
    QVBoxLayout* rows_;
    QPushButton* add_button_;
    QPushButton* yes_button_;
};

} // namespace lirane::ui
