#pragma once

#include <QColor>
#include <QPointF>
#include <QTimer>
#include <QVector>
#include <QWidget>
#include <deque>
#include <functional>

namespace lirane::ui {

// A live curve of the last values of a measurement (the output speed). It keeps moving at
// ten points a second: when no new value came within the last tenth of a second, the last one
// is repeated, so a stalled task shows as a flat line scrolling on rather than a frozen picture.
class Waveform : public QWidget {
    Q_OBJECT
public:
    // Seconds on a monotonic clock; replaceable so tests need not sleep.
    using Clock = std::function<double()>;

    explicit Waveform(QWidget* parent = nullptr);

    void add_value(double value);
    // n above 0: a new history of n points that keeps the newest old values at its end.
    void set_num_points(int n);
    void set_line_color(const QColor& color);
    void set_fill_enabled(bool enabled);
    void set_gradient_enabled(bool enabled);
    void set_draw_grid(bool enabled);

    const std::deque<double>& history() const { return history_; }
    // The curve's points in a drawing area of `size`, oldest first.
    QVector<QPointF> curve_points(const QSizeF& size) const;

    void set_clock(Clock clock);
    // What the timer does ten times a second: repeat the last value when none came within the
    // last 0.1 s, then repaint.
    void tick();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void push(double value);

    std::deque<double> history_;
    Clock clock_;
    double last_added_ = 0;
    QTimer timer_;
    QColor line_color_{0, 120, 215};
    bool fill_ = true;
    bool gradient_ = true;
    bool grid_ = true;
};

} // namespace lirane::ui
