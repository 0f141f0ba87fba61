#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;

namespace lirane::ui {

// A modal question over a window: the window is dimmed and a panel in its middle shows a bold
// title, the message, and a primary "yes" button beside a "cancel" button. Enter answers yes,
// Escape cancels.
//
// Tests answer it without a human by clicking a button once the box runs:
//     MessageBox box("Title", "Question?", window);
//     QTimer::singleShot(0, box.yes_button(), &QPushButton::click);
//     EXPECT_TRUE(box.exec_confirmed());
class MessageBox : public QDialog {
    Q_OBJECT
public:
    // Without a parent there is nothing to dim, and the box is a plain dialog.
    MessageBox(const QString& title, const QString& content, QWidget* parent = nullptr);

    void set_yes_text(const QString& text);
    void set_cancel_text(const QString& text);
    // For boxes that only inform: a single button closes them.
    void hide_cancel_button();

    QPushButton* yes_button() const { return yes_button_; }
    QPushButton* cancel_button() const { return cancel_button_; }
    QLabel* title_label() const { return title_; }
    QLabel* content_label() const { return content_; }

    // Runs the box and says whether it was confirmed.
    bool exec_confirmed();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool has_mask() const { return covered_ != nullptr; }
    void cover_window();
    void fit_panel();

    QPointer<QWidget> covered_; // the window under the mask
    QWidget* panel_;
    QWidget* footer_;
    QLabel* title_;
    QLabel* content_;
    QPushButton* yes_button_;
    QPushButton* cancel_button_;
};

} // namespace lirane::ui
