/*
 * Puts a command bar first in a card's horizontal row and forwards commands, separators and the
 * minimum width to it. Widgets, stretches and spacings go into the row itself, so they follow the
 * bar in the order of the calls.
 */
#include "UserInterface/Widget/CommandBarCard.h"

#include <QAction>
#include <QHBoxLayout>

#include "UserInterface/Widget/CommandBar.h"

namespace lirane::ui {

CommandBarCard::CommandBarCard(QWidget* parent)
    : CardFrame(parent), row_(new QHBoxLayout(this)), bar_(new CommandBar(this)) {
    row_->setContentsMargins(8, 4, 8, 4);
    row_->setSpacing(8);
    row_->addWidget(bar_);
}

void CommandBarCard::add_action(QAction* action) {
    // Actions made without an owner live as long as the card that shows them.
    if (!action->parent())
        action->setParent(this);
    bar_->add_action(action);
}

void CommandBarCard::add_separator() {
    bar_->add_separator();
}

void CommandBarCard::set_minimum_width(int width) {
    bar_->setMinimumWidth(width);
}

void CommandBarCard::add_widget(QWidget* widget, int stretch) {
    // The row is the card's own layout, so adding a widget also makes it a child of the card.
    row_->addWidget(widget, stretch);
}

void CommandBarCard::add_stretch(int stretch) {
    row_->addStretch(stretch);
}

void CommandBarCard::add_spacing(int size) {
    row_->addSpacing(size);
}

} // namespace lirane::ui
