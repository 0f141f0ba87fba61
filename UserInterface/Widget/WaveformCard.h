#pragma once

#include "UserInterface/Widget/MonitorCard.h"

namespace lirane::ui {

class Waveform;

// The dashboard's live curve of the output speed under its title.
class WaveformCard : public MonitorCard {
    Q_OBJECT
public:
    WaveformCard(const QString& title, const QIcon& icon = {}, QWidget* parent = nullptr,
                 Clicked clicked = {});

    void add_value(double value);
    void set_num_points(int n);
    void set_line_color(const QColor& color);
    void set_fill_enabled(bool enabled);
    void set_gradient_enabled(bool enabled);
    void set_draw_grid(bool enabled);

    Waveform* waveform() const { return waveform_; }

private:
    Waveform* waveform_;
};

} // namespace lirane::ui
