#pragma once

#include <QIcon>
#include <QPointer>
#include <QWidget>

class QMenu;
class QPushButton;

namespace lirane::ui {

// A button with a second, narrow part that opens a menu of alternatives: the main part runs
// the usual action (`clicked`), the arrow part offers the others.
class SplitButton : public QWidget {
    Q_OBJECT
public:
    explicit SplitButton(const QString& text = {}, QWidget* parent = nullptr);

    void set_text(const QString& text);
    QString text() const;
    void set_icon(const QIcon& icon);
    // The menu is not taken over; a menu without a parent is given this button as parent.
    void set_menu(QMenu* menu);
    QMenu* menu() const;

    // Opens the menu under the button (what the arrow part does).
    void show_menu();

    QPushButton* primary_button() const { return primary_; }
    QPushButton* drop_button() const { return drop_; }

Q_SIGNALS:
    void clicked();

private:
    QPushButton* primary_;
    QPushButton* drop_;
    QPointer<QMenu> menu_;
};

} // namespace lirane::ui
