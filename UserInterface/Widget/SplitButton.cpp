/*
 * Joins two push buttons in a layout without gaps so that they act as one control. A click on the
 * wide part is re-emitted as this widget's own signal, while the narrow part opens whatever menu
 * set_menu stored last.
 */
#include "UserInterface/Widget/SplitButton.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>

#include "UserInterface/Widget/FluentIcon.h"

namespace lirane::ui {

SplitButton::SplitButton(const QString& text, QWidget* parent)
    : QWidget(parent), primary_(new QPushButton(text, this)), drop_(new QPushButton(this)) {
    // The style sheet squares the inner corners of the two parts so they read as one button.
    primary_->setObjectName("split_button_primary");
    drop_->setObjectName("split_button_drop");
    drop_->setIcon(fluent_icon(FluentIcon::CHEVRON_DOWN));
    drop_->setIconSize(QSize(12, 12));
    drop_->setFixedWidth(32);
    // Stays disabled until set_menu supplies a menu.
    drop_->setEnabled(false);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(primary_, 1);
    layout->addWidget(drop_);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);

    connect(primary_, &QPushButton::clicked, this, &SplitButton::clicked);
    connect(drop_, &QPushButton::clicked, this, &SplitButton::show_menu);
}

void SplitButton::set_text(const QString& text) {
    primary_->setText(text);
}

QString SplitButton::text() const {
    return primary_->text();
}

void SplitButton::set_icon(const QIcon& icon) {
    primary_->setIcon(icon);
}

void SplitButton::set_menu(QMenu* menu) {
    // Passing the window flags along matters: setParent without them clears the popup flag, and
    // the menu would be embedded as a child widget. A menu that has a parent keeps it.
    if (menu && !menu->parent())
        menu->setParent(this, menu->windowFlags());
    menu_ = menu;
    // An arrow that opens nothing would only mislead.
    drop_->setEnabled(menu != nullptr);
}

QMenu* SplitButton::menu() const {
    return menu_;
}

void SplitButton::show_menu() {
    // The QPointer turns null when the menu is destroyed elsewhere, so this also covers a menu
    // that was set and then deleted.
    if (!menu_)
        return;
    menu_->setMinimumWidth(width());
    menu_->popup(mapToGlobal(QPoint(0, height() + 2)));
}

} // namespace lirane::ui
