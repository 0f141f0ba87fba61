/*
 * Builds a card around a ProgressRing and passes later changes straight to it, so range, value and
 * text live only in the ring.
 */
#include "UserInterface/Widget/ProgressRingCard.h"

#include <QVBoxLayout>

#include "UserInterface/Widget/ProgressRing.h"

namespace lirane::ui {

ProgressRingCard::ProgressRingCard(const QString& title, const QIcon& icon, int minimum,
                                   int maximum, int value, int stroke_width, QSize ring_size,
                                   bool text_visible, QWidget* parent, Clicked clicked)
    : MonitorCard(title, icon, parent, std::move(clicked)), ring_(new ProgressRing(this)) {
    // The range goes first: a value of 150 meant for 0 to 200 would otherwise be cut to the ring's
    // default maximum of 100.
    ring_->set_range(minimum, maximum);
    ring_->set_value(value);
    ring_->set_stroke_width(stroke_width);
    ring_->set_text_visible(text_visible);
    ring_->setFixedSize(ring_size);
    // Equal stretches above and below keep the fixed-size ring in the vertical middle.
    body()->addStretch(1);
    body()->addWidget(ring_, 0, Qt::AlignHCenter);
    body()->addStretch(1);
}

void ProgressRingCard::set_value(int value) {
    ring_->set_value(value);
}

void ProgressRingCard::set_range(int minimum, int maximum) {
    ring_->set_range(minimum, maximum);
}

void ProgressRingCard::set_format(const QString& format) {
    ring_->set_format(format);
}

void ProgressRingCard::set_text_visible(bool visible) {
    ring_->set_text_visible(visible);
}

} // namespace lirane::ui
