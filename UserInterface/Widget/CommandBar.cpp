/*
 * Places buttons, separators and widgets in one row and moves the actions that do not fit into a
 * menu behind a "more" button. The items are kept in the order they were added, and relayout()
 * works out every position from that list. It runs after each addition, on a resize, when an
 * action changes and when a child asks for a new layout. No Qt layout is involved, so an item has
 * to be in the list to be placed.
 */
#include "UserInterface/Widget/CommandBar.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <algorithm>

#include "UserInterface/Widget/FluentIcon.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

namespace {

constexpr int HEIGHT = 34;

// A vertical line with a little space on both sides, standing between groups of commands.
class CommandSeparator : public QWidget {
public:
    explicit CommandSeparator(QWidget* parent) : QWidget(parent) { setFixedSize(9, HEIGHT); }
    // The bar places items by their size hint; a plain widget has none.
    QSize sizeHint() const override { return {9, HEIGHT}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QPen(theme_palette().border, 1));
        // In a width of 9, x = 4.5 is the centre of the middle pixel column, so the one-pixel line
        // falls on a single column.
        painter.drawLine(QPointF(4.5, 8), QPointF(4.5, height() - 8));
    }
};

} // namespace

CommandBar::CommandBar(QWidget* parent)
    : QWidget(parent), more_button_(new QToolButton(this)), more_menu_(new QMenu(this)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(HEIGHT);
    more_button_->setObjectName("command_bar_more_button");
    more_button_->setIcon(fluent_icon(FluentIcon::MORE));
    more_button_->setIconSize(QSize(16, 16));
    more_button_->setAutoRaise(true);
    more_button_->setFixedSize(HEIGHT, HEIGHT);
    more_button_->setToolTip(tr_ui("更多"));
    more_button_->setMenu(more_menu_);
    more_button_->setPopupMode(QToolButton::InstantPopup);
    more_button_->hide();
}

QToolButton* CommandBar::add_action(QAction* action) {
    auto* button = new QToolButton(this);
    button->setObjectName("command_bar_button");
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true);
    button->setFixedHeight(HEIGHT);
    // The action also belongs to the bar, so its shortcut does not depend on a button that
    // relayout() may hide.
    addAction(action);
    // Text and visibility changes alter what fits.
    connect(action, &QAction::changed, this, &CommandBar::relayout);
    items_.push_back(Item{button, action, false});
    relayout();
    return button;
}

void CommandBar::add_separator() {
    items_.push_back(Item{new CommandSeparator(this), nullptr, true});
    relayout();
}

void CommandBar::add_widget(QWidget* widget) {
    // Qt hides a widget when its parent changes; relayout() shows it again if it fits.
    widget->setParent(this);
    items_.push_back(Item{widget, nullptr, false});
    relayout();
}

// An item without an action, such as a separator, counts as wanted.
bool CommandBar::is_wanted(const Item& item) const {
    return item.action ? item.action->isVisible() : true;
}

int CommandBar::item_width(const Item& item) const {
    return std::max(item.widget->sizeHint().width(), item.widget->minimumWidth());
}

QSize CommandBar::sizeHint() const {
    int width = 0;
    for (const Item& item : items_) {
        if (is_wanted(item))
            width += item_width(item) + SPACING;
    }
    // The loop adds a gap after each item, so the last one is taken off again. With no wanted
    // items the result would be negative, hence the floor of 0.
    return QSize(std::max(0, width - SPACING), HEIGHT);
}

QSize CommandBar::minimumSizeHint() const {
    // One square, the size of the "more" button, so a parent layout may shrink the bar and let its
    // actions overflow.
    return QSize(HEIGHT, HEIGHT);
}

void CommandBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

bool CommandBar::event(QEvent* event) {
    // A widget of the bar changed its size hint (a new label, a new font).
    if (event->type() == QEvent::LayoutRequest)
        relayout();
    return QWidget::event(event);
}

void CommandBar::relayout() {
    const bool overflowing = sizeHint().width() > width();
    // Room for the "more" button is set aside only when something overflows. If SPACING were 4, an
    // overflowing bar 200 wide would have 200 - 34 - 4 = 162 left for its items.
    const int room = overflowing ? width() - HEIGHT - SPACING : width();

    overflow_.clear();
    // This also deletes the separators the menu created in the previous pass, so repeated passes
    // do not pile them up.
    more_menu_->clear();
    int x = 0;
    bool full = false;
    for (const Item& item : items_) {
        if (!is_wanted(item)) {
            item.widget->hide();
            continue;
        }
        const int w = item_width(item);
        // Once one item does not fit, all later ones overflow too, even a narrow one that would
        // still fit. This keeps the bar and the menu in the order of the list.
        full = full || x + w > room;
        if (full) {
            item.widget->hide();
            if (item.action) {
                overflow_.append(item.action);
                more_menu_->addAction(item.action);
            } else if (item.separator && !overflow_.isEmpty()) {
                // Added only after an action, so the menu never opens with a separator.
                more_menu_->addSeparator();
            }
            continue;
        }
        item.widget->setGeometry(x, (HEIGHT - item.widget->sizeHint().height()) / 2, w,
                                 std::min(HEIGHT, item.widget->sizeHint().height()));
        item.widget->show();
        x += w + SPACING;
    }
    more_button_->setVisible(!overflow_.isEmpty());
    more_button_->move(width() - HEIGHT, 0);
    // The size hint may have changed with the items, so the parent layout is told to ask for it
    // again.
    updateGeometry();
}

} // namespace lirane::ui
