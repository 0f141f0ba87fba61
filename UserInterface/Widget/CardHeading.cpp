/*
 * Stacks a title label over a description label and keeps the description out of the layout while
 * it is empty.
 */
#include "UserInterface/Widget/CardHeading.h"

#include <QLabel>
#include <QVBoxLayout>

namespace lirane::ui {

CardHeading::CardHeading(const QString& title, const QString& description, int spacing,
                         QWidget* parent)
    : QWidget(parent), title_(new QLabel(this)), description_(new QLabel(this)) {
    // The object names are what the style sheets select on, so renaming them here loses the
    // styling.
    title_->setObjectName("cardTitle");
    description_->setObjectName("cardDescription");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->addWidget(title_);
    layout->addWidget(description_);
    // Going through the setters applies the rule for an empty description at construction too.
    set_title(title);
    set_description(description);
}

void CardHeading::set_title(const QString& title) {
    title_->setText(title);
}

void CardHeading::set_wrapping(bool wrap) {
    description_->setWordWrap(wrap);
}

void CardHeading::set_description(const QString& description) {
    description_->setText(description);
    // A hidden label takes no room in the layout, and a later non-empty text brings it back.
    description_->setVisible(!description.isEmpty());
}

QString CardHeading::title() const {
    return title_->text();
}

QString CardHeading::description() const {
    return description_->text();
}

} // namespace lirane::ui
