#pragma once

#include "UserInterface/Widget/CardFrame.h"

class QAction;
class QHBoxLayout;

namespace lirane::ui {

class CommandBar;

// A card holding a command bar (buttons with their text beside the icon) and, after it,
// whatever the page adds to the card's row (a search box, a status label).
class CommandBarCard : public CardFrame {
    Q_OBJECT
public:
    explicit CommandBarCard(QWidget* parent = nullptr);

    // To the command bar.
    void add_action(QAction* action);
    void add_separator();
    void set_minimum_width(int width);

    // To the card's row, after the bar.
    void add_widget(QWidget* widget, int stretch = 0);
    void add_stretch(int stretch = 1);
    void add_spacing(int size);

    CommandBar* command_bar() const { return bar_; }

private:
    QHBoxLayout* row_;
    CommandBar* bar_;
};

} // namespace lirane::ui
