/*
 * Extends a setting card with a project caption and a primary button, and passes the button's
 * click on as the card's own signal. The caption starts hidden and appears once a non-empty
 * project name is set.
 */
#include "UserInterface/Widget/ActionCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVariant>

#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

ActionCard::ActionCard(const QString& title, const QString& description, const QString& button_text,
                       const QIcon& icon, QWidget* parent)
    : SettingCard(title, description, parent), project_label_(new QLabel(this)),
      button_(new QPushButton(icon, button_text, this)) {
    project_label_->setObjectName("cardCaption");
    project_label_->hide();
    // The caption sits between two stretches, in the middle of the card.
    add_widget(project_label_);
    // This stretch goes in between the caption and the button, so the order of these calls fixes
    // the layout.
    row()->addStretch(1);
    button_->setFixedSize(120, 32);
    button_->setProperty("primary", true);
    add_widget(button_);
    // The button's checked argument is dropped, since the card's signal takes none.
    connect(button_, &QPushButton::clicked, this, &ActionCard::clicked);
}

void ActionCard::set_project_name(const QString& name) {
    if (name.isEmpty()) {
        hide_project_name();
        return;
    }
    project_label_->setText(tr_ui("项目") + ": " + name);
    project_label_->show();
}

void ActionCard::hide_project_name() {
    // The old text stays in the label; the next non-empty name replaces it.
    project_label_->hide();
}

} // namespace lirane::ui
