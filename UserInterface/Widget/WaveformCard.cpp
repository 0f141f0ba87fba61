/*
 * Places a waveform in the body of a monitor card and forwards values and drawing options to it,
 * so the history, timing and repainting stay with the waveform.
 */
#include "UserInterface/Widget/WaveformCard.h"

#include <QVBoxLayout>

#include "UserInterface/Widget/Waveform.h"

namespace lirane::ui {

WaveformCard::WaveformCard(const QString& title, const QIcon& icon, QWidget* parent,
                           Clicked clicked)
    : MonitorCard(title, icon, parent, std::move(clicked)), waveform_(new Waveform(this)) {
    // The stretch of 1 lets the curve take the spare room in the body.
    body()->addWidget(waveform_, 1);
}

void WaveformCard::add_value(double value) {
    waveform_->add_value(value);
}

// Counts of zero or less leave the history as it is.
void WaveformCard::set_num_points(int n) {
    waveform_->set_num_points(n);
}

void WaveformCard::set_line_color(const QColor& color) {
    waveform_->set_line_color(color);
}

void WaveformCard::set_fill_enabled(bool enabled) {
    waveform_->set_fill_enabled(enabled);
}

void WaveformCard::set_gradient_enabled(bool enabled) {
    waveform_->set_gradient_enabled(enabled);
}

void WaveformCard::set_draw_grid(bool enabled) {
    waveform_->set_draw_grid(enabled);
}

} // namespace lirane::ui
