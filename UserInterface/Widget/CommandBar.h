#pragma once

#include <QList>
#include <QWidget>
#include <vector>

class QAction;
class QMenu;
class QToolButton;

namespace lirane::ui {

// A row of commands shown as flat buttons with their text beside the icon. When the bar is too
// narrow for all of them, the trailing commands move into the menu of a "more" button at the
// end; widgets that no longer fit are hidden until there is room again.
class CommandBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int SPACING = 4;

    explicit CommandBar(QWidget* parent = nullptr);

    // The button follows the action (text, icon, enabled, checked, visible).
    QToolButton* add_action(QAction* action);
    void add_separator();
    // The bar shows and hides its widgets as room allows; hide a command through its action.
    void add_widget(QWidget* widget);

    QToolButton* more_button() const { return more_button_; }
    // The actions that are in the "more" menu at the current width.
    QList<QAction*> overflow_actions() const { return overflow_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    // One entry of the bar: a command's button, a separator or a caller's widget.
    struct Item {
        QWidget* widget = nullptr;
        QAction* action = nullptr; // set for commands
        bool separator = false;
    };

    bool is_wanted(const Item& item) const;
    int item_width(const Item& item) const;
    void relayout();

    std::vector<Item> items_;
    QToolButton* more_button_;
    QMenu* more_menu_;
    QList<QAction*> overflow_;
};

} // namespace lirane::ui
