#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lirane::ui {

// Asks for one line of text (a new name, a new entry). Confirming with blank text is refused
// with a note under the editor; the dialog stays open so nothing typed is lost.
class LineEditMessageBox : public QDialog {
    Q_OBJECT
public:
    // Receives the text as typed, before the dialog closes.
    using Close = std::function<void(LineEditMessageBox*, const QString&)>;

    LineEditMessageBox(QWidget* window, const QString& title, Close message_box_close = {},
                       const QString& default_text = {});

    void set_placeholder_text(const QString& text);

    QLineEdit* line_edit() const { return line_edit_; }
    QPushButton* yes_button() const { return yes_button_; }
    QPushButton* cancel_button() const { return cancel_button_; }
    QLabel* error_label() const { return error_label_; }

private:
    void confirm();

    QLineEdit* line_edit_;
    QLabel* error_label_;
    QPushButton* yes_button_;
    QPushButton* cancel_button_;
    Close message_box_close_;
};

} // namespace lirane::ui
