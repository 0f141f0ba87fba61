#include "UserInterface/Widget/SettingCard.h"

#include <QHBoxLayout>

#include "UserInterface/Widget/CardHeading.h"

namespace lirane::ui {

SettingCard::SettingCard(const QString& title, const QString& description, QWidget* parent)
    : CardFrame(parent), heading_(new CardHeading(title, description, 0, this)),
      row_(new QHBoxLayout(this)) {
    row_->setContentsMargins(16, 16, 16, 16);
    row_->setSpacing(8);
    // The heading takes the free width, so a long description wraps instead of widening the
    // card past the window, and the control stays at the right edge.
    heading_->set_wrapping(true);
    row_->addWidget(heading_, 1);
}

void SettingCard::set_title(const QString& title) {
    heading_->set_title(title);
}

void SettingCard::set_description(const QString& description) {
    heading_->set_description(description);
}

QString SettingCard::title() const {
    return heading_->title();
}

QString SettingCard::description() const {
    return heading_->description();
}

void SettingCard::add_widget(QWidget* widget, int stretch) {
    row_->addWidget(widget, stretch);
}

void SettingCard::add_spacing(int size) {
    row_->addSpacing(size);
}

} // namespace lirane::ui
