/*
 * Builds a setting row from a horizontal slider and a narrow text label, and passes values
 * straight through to the two. Nothing here ties the label to the slider: the init or change
 * callback has to call set_text, or the label stays blank.
 */
#include "UserInterface/Widget/SliderCard.h"

#include <QLabel>
#include <QSlider>

namespace lirane::ui {

SliderCard::SliderCard(const QString& title, const QString& description, Init init,
                       ValueChanged value_changed, QWidget* parent)
    : SettingCard(title, description, parent), slider_(new QSlider(Qt::Horizontal, this)),
      value_label_(new QLabel(this)) {
    slider_->setFixedWidth(256);
    value_label_->setFixedWidth(48);
    value_label_->setAlignment(Qt::AlignCenter);
    add_widget(slider_);
    add_widget(value_label_);
    finish(this, init, slider_, &QSlider::valueChanged, value_changed);
}

// Qt pulls a current value outside the new range to the nearest bound, so the range goes before
// the value: under the default maximum of 99, setting 500 stores 99.
void SliderCard::set_range(int minimum, int maximum) {
    slider_->setRange(minimum, maximum);
}

void SliderCard::set_value(int value) {
    slider_->setValue(value);
}

int SliderCard::value() const {
    return slider_->value();
}

void SliderCard::set_text(const QString& text) {
    value_label_->setText(text);
}

QString SliderCard::text() const {
    return value_label_->text();
}

} // namespace lirane::ui
