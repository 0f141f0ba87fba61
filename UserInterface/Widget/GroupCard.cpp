/*
 * Stacks a heading, a separator and a column of rows in a card; later rows and separators go into
 * that inner column, so the heading stays on top.
 */
#include "UserInterface/Widget/GroupCard.h"

#include <QVBoxLayout>

#include "UserInterface/Widget/CardHeading.h"
#include "UserInterface/Widget/CardSeparator.h"

namespace lirane::ui {

GroupCard::GroupCard(const QString& title, const QString& description, Init init, QWidget* parent)
    : CardFrame(parent), heading_(new CardHeading(title, description, 0, this)),
      area_(new QVBoxLayout) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    layout->addWidget(heading_);
    layout->addWidget(new CardSeparator(Qt::Horizontal, this));
    area_->setContentsMargins(0, 0, 0, 0);
    area_->setSpacing(0);
    layout->addLayout(area_);
    // Runs last, when the heading exists and the column is in the layout, so the callback may call
    // any public method of the card. An empty one is skipped.
    if (init)
        init(this);
}

void GroupCard::set_title(const QString& title) {
    heading_->set_title(title);
}

void GroupCard::set_description(const QString& description) {
    heading_->set_description(description);
}

void GroupCard::addWidget(QWidget* widget, int stretch) {
    area_->addWidget(widget, stretch);
}

void GroupCard::addSeparator() {
    area_->addSpacing(4);
    area_->addWidget(new CardSeparator(Qt::Horizontal, this));
    area_->addSpacing(4);
}

} // namespace lirane::ui
