/*
 * Keeps a map of entries by route key, each with its parent and children, in step with the box
 * layouts that place the widgets. add_item fills both and connects clicks to on_item_clicked,
 * which folds groups, moves the selection and emits item_requested. Whether a group is open is
 * stored in its item, and update_children_visibility turns that into hidden or shown descendants.
 * Folding the whole panel is separate: set_expanded changes only the width, and the entries drop
 * their labels once they are narrow enough. A parent must be added before its children.
 */
#include "UserInterface/Widget/NavigationPanel.h"

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <stdexcept>

#include "UserInterface/Widget/FluentIcon.h"
#include "UserInterface/Widget/NavigationItem.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

namespace {

constexpr int MARGIN = 4; // around the entries: a 40-pixel entry centred in the 48-pixel rail

// A thin line between groups of entries, inset like the entries' fill.
class NavigationSeparator : public QWidget {
public:
    explicit NavigationSeparator(QWidget* parent = nullptr) : QWidget(parent) { setFixedHeight(9); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QPen(theme_palette().border, 1));
        // Half of the fixed height of 9 is 4.5, so the one-pixel line fills exactly the row from 4
        // to 5.
        painter.drawLine(QPointF(4, 4.5), QPointF(width() - 4, 4.5));
    }
};

} // namespace

NavigationPanel::NavigationPanel(QWidget* parent)
    : QWidget(parent),
      menu_button_(new NavigationItem(fluent_icon(FluentIcon::MENU), QString(), false, this)),
      scroll_area_(new QScrollArea(this)), top_layout_(new QVBoxLayout),
      scroll_layout_(new QVBoxLayout), bottom_layout_(new QVBoxLayout),
      width_animation_(new QVariantAnimation(this)) {
    setObjectName("navigation_panel");
    setAttribute(Qt::WA_StyledBackground, false);

    menu_button_->setObjectName("navigation_menu_button");
    // 48 - 2 * 4 = 40, below the compact threshold, so the button draws only its icon even while
    // the panel is expanded.
    menu_button_->setFixedWidth(COMPACT_WIDTH - 2 * MARGIN);
    menu_button_->setToolTip(tr_ui("折叠或展开导航栏"));
    connect(menu_button_, &QAbstractButton::clicked, this,
            [this] { set_expanded(!expanded_, true); });

    // TOP entries scroll with the SCROLL ones: a window lower than the list of pages must
    // still reach every page, while the bottom buttons never move.
    auto* content = new QWidget;
    content->setObjectName("navigation_scroll_content");
    auto* content_layout = new QVBoxLayout(content);
    content_layout->setContentsMargins(0, 0, 0, 0);
    content_layout->setSpacing(0);
    for (QVBoxLayout* section : {top_layout_, scroll_layout_, bottom_layout_}) {
        section->setContentsMargins(0, 0, 0, 0);
        section->setSpacing(0);
    }
    content_layout->addLayout(top_layout_);
    content_layout->addLayout(scroll_layout_);
    // Takes up the spare height, so that a short list stays at the top.
    content_layout->addStretch(1);

    scroll_area_->setObjectName("navigation_scroll_area");
    scroll_area_->setWidget(content);
    // The content follows the viewport's width, which is how the entries narrow along with the
    // panel.
    scroll_area_->setWidgetResizable(true);
    scroll_area_->setFrameShape(QFrame::NoFrame);
    scroll_area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_area_->setStyleSheet("QScrollArea, QScrollArea > QWidget > QWidget "
                                "{ background: transparent; border: none; }");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
    layout->setSpacing(0);
    layout->addWidget(menu_button_, 0, Qt::AlignLeft);
    layout->addWidget(scroll_area_, 1);
    layout->addLayout(bottom_layout_);

    width_animation_->setDuration(160);
    width_animation_->setEasingCurve(QEasingCurve::OutCubic);
    connect(width_animation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setFixedWidth(value.toInt()); });
    // Must agree with the initial expanded_ value: set_expanded(true) returns early and would not
    // correct the width.
    setFixedWidth(EXPANDED_WIDTH);

    connect(&theme_manager(), &ThemeManager::theme_changed, this, [this] { update(); });
}

QVBoxLayout* NavigationPanel::layout_for(NavigationPosition position) const {
    switch (position) {
    case NavigationPosition::TOP:
        return top_layout_;
    case NavigationPosition::SCROLL:
        return scroll_layout_;
    case NavigationPosition::BOTTOM:
        break;
    }
    return bottom_layout_;
}

void NavigationPanel::add_item(const QString& route_key, NavigationItem* item,
                               NavigationPosition position, const QString& parent_key) {
    // The item is already owned here, so each failed check deletes it before throwing. All checks
    // come before the first change, so a throw leaves the panel as it was.
    if (route_key.isEmpty()) {
        delete item;
        throw std::invalid_argument("A navigation entry needs a route key.");
    }
    if (contains(route_key)) {
        delete item;
        throw std::invalid_argument("The navigation route key \"" + route_key.toStdString() +
                                    "\" is already taken.");
    }
    // An entry cannot name itself either, as its own key is not registered yet. The tree therefore
    // has no cycles and the recursive walks below end.
    if (!parent_key.isEmpty() && !contains(parent_key)) {
        delete item;
        throw std::invalid_argument("The navigation entry \"" + route_key.toStdString() +
                                    "\" names an unknown parent \"" + parent_key.toStdString() +
                                    "\".");
    }

    if (parent_key.isEmpty()) {
        layout_for(position)->addWidget(item);
    } else {
        // Children follow the parent's last descendant in whatever section the parent is in.
        QWidget* after = last_descendant(parent_key);
        // The section is found by search, since indexOf gives -1 in the others. With a parent at
        // index 2 and children at 3 and 4, the new child goes to 5.
        for (QVBoxLayout* section : {top_layout_, scroll_layout_, bottom_layout_}) {
            const int index = section->indexOf(after);
            if (index >= 0) {
                section->insertWidget(index + 1, item);
                break;
            }
        }
        Entry& parent = entries_[parent_key];
        parent.children.push_back(route_key);
        parent.item->set_has_children(true);
        item->set_depth(parent.item->depth() + 1);
    }
    // Has to precede the visibility update, which looks up the child just added to the parent's
    // list.
    entries_[route_key] = Entry{item, parent_key, {}};
    if (!parent_key.isEmpty())
        update_children_visibility(parent_key);
    connect(item, &QAbstractButton::clicked, this,
            [this, route_key] { on_item_clicked(route_key); });
}

// Children are kept in the order they were added, so following the last one down ends at the
// lowest widget of the group. If A holds B and C, and C holds D, the result is D; an entry without
// children returns itself.
QWidget* NavigationPanel::last_descendant(const QString& route_key) const {
    const Entry& entry = entries_.at(route_key);
    if (entry.children.empty())
        return entry.item;
    return last_descendant(entry.children.back());
}

void NavigationPanel::add_separator(NavigationPosition position) {
    layout_for(position)->addWidget(new NavigationSeparator);
}

NavigationItem* NavigationPanel::item(const QString& route_key) const {
    const auto found = entries_.find(route_key);
    return found == entries_.end() ? nullptr : found->second.item;
}

// A group that is also selectable both folds or unfolds and becomes current. The toggle is kept,
// because set_current_item opens only the groups above the entry.
void NavigationPanel::on_item_clicked(const QString& route_key) {
    NavigationItem* clicked = item(route_key);
    if (clicked->has_children())
        set_group_expanded(route_key, !clicked->is_expanded());
    if (clicked->is_selectable()) {
        set_current_item(route_key);
        // Sent after the selection has moved, so a receiver already reads the new
        // current_route_key(). Clicking the current entry again sends it again; set_current_item
        // alone never does.
        Q_EMIT item_requested(route_key);
    }
}

void NavigationPanel::set_current_item(const QString& route_key) {
    NavigationItem* target = item(route_key);
    if (!target || !target->is_selectable())
        return;
    // Clearing comes before setting, so that choosing the current entry again leaves it selected.
    // At first current_ is empty, a key add_item refuses, so there is nothing to clear.
    if (NavigationItem* previous = item(current_))
        previous->set_selected(false);
    current_ = route_key;
    target->set_selected(true);
    // Climbs from the nearest group outwards. An inner group opened under a folded one stays
    // hidden until the outer one opens, whose update then reaches all levels below.
    for (QString parent = entries_.at(route_key).parent; !parent.isEmpty();
         parent = entries_.at(parent).parent) {
        if (!item(parent)->is_expanded())
            set_group_expanded(parent, true);
    }
    // Bottom entries are not inside the scrolled widget and need no scrolling.
    if (target->parentWidget() == scroll_area_->widget())
        scroll_area_->ensureWidgetVisible(target, 0, 0);
}

void NavigationPanel::set_group_expanded(const QString& route_key, bool expanded) {
    NavigationItem* group = item(route_key);
    if (!group || !group->has_children())
        return;
    group->set_expanded(expanded);
    update_children_visibility(route_key);
}

void NavigationPanel::update_children_visibility(const QString& route_key) {
    const Entry& entry = entries_.at(route_key);
    // isHidden() reports the entry's own flag; isVisible() would be false for every entry until
    // the window is shown.
    const bool shown = !entry.item->isHidden() && entry.item->is_expanded();
    for (const QString& child : entry.children) {
        item(child)->setHidden(!shown);
        // Runs after the child's own flag is set, because the call reads it. Folding A hides an
        // open child B and B's children, but B stays marked as expanded, so reopening A brings
        // them all back.
        update_children_visibility(child);
    }
}

void NavigationPanel::set_expanded(bool expanded, bool animated) {
    // A repeated request still goes through while a slide is running: set_expanded(true, false)
    // then ends it at full width at once.
    if (expanded_ == expanded && width_animation_->state() != QAbstractAnimation::Running)
        return;
    expanded_ = expanded;
    const int target = expanded ? EXPANDED_WIDTH : COMPACT_WIDTH;
    // A slide left running would overwrite the width set below.
    width_animation_->stop();
    if (animated && isVisible()) {
        // Starts from the present width, so reversing halfway, say at 130, goes on from there
        // without a jump.
        width_animation_->setStartValue(width());
        width_animation_->setEndValue(target);
        width_animation_->start();
    } else {
        setFixedWidth(target);
    }
    // With animation this is sent as the slide starts, before the target width is reached.
    Q_EMIT expanded_changed(expanded);
}

} // namespace lirane::ui
