#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace lirane::ui {

// Asks for the name and content of a prompt card, empty for a new card or filled for an edit.
class PromptCardDialog : public QDialog {
    Q_OBJECT
public:
    PromptCardDialog(QWidget* parent, const QString& name = {}, const QString& content = {});

    QString name() const;
    QString content() const;

    QLineEdit* name_edit() const { return name_; }
    QPlainTextEdit* content_edit() const { return content_; }
    QPushButton* save_button() const { return save_; }

private:
    QLineEdit* name_;
    QPlainTextEdit* content_;
    QPushButton* save_;
};

} // namespace lirane::ui
