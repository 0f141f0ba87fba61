/*
 * Keeps a fixed-length queue of values and draws it as a curve scaled to its own lowest and
 * highest value. New values arrive through add_value, while a timer calls tick to repeat the
 * newest value during silence; both go through push, which drops one old value for each new one.
 * Painting asks curve_points for the geometry and adds background, grid and fill around it.
 */
#include "UserInterface/Widget/Waveform.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <chrono>
#include <cmath>

#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

namespace {

constexpr int DEFAULT_POINTS = 100;
constexpr double REPEAT_AFTER = 0.1; // seconds without a value before the last one repeats
constexpr double FLAT = 0.000001;    // a smaller range counts as a constant history

double steady_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

// `last_added_` calls `clock_` during initialisation, so `clock_` must stay declared before it in
// the class.
Waveform::Waveform(QWidget* parent)
    : QWidget(parent), history_(DEFAULT_POINTS, 0.0), clock_(steady_seconds),
      last_added_(clock_()) {
    setMinimumSize(600, 145);
    connect(&timer_, &QTimer::timeout, this, &Waveform::tick);
    timer_.start(100);
    connect(&theme_manager(), &ThemeManager::theme_changed, this, [this] { update(); });
}

void Waveform::push(double value) {
    // Removing one before adding one keeps the length constant, and the history is never empty,
    // which `back()` and the minimum search rely on.
    history_.pop_front();
    history_.push_back(value);
}

void Waveform::add_value(double value) {
    push(value);
    last_added_ = clock_();
    update();
}

void Waveform::tick() {
    // A repeat leaves `last_added_` alone, so repeats go on at each tick until a real value comes.
    // After a value at 5.00 s, a tick at 5.05 adds nothing, and those at 5.15 and 5.25 each add a
    // copy.
    if (clock_() - last_added_ >= REPEAT_AFTER)
        push(history_.back());
    update();
}

void Waveform::set_clock(Clock clock) {
    clock_ = std::move(clock);
    // Readings of two clocks cannot be compared, so the waiting time starts again on the new one.
    // The clock is called at once and must not be empty.
    last_added_ = clock_();
}

void Waveform::set_num_points(int n) {
    if (n <= 0)
        return;
    std::deque<double> fresh(static_cast<std::size_t>(n), 0.0);
    // Copies the overlap aligned to the newest end: going from 100 to 150 points leaves 50 zeros
    // in front, going to 40 drops the oldest 60.
    const std::size_t kept = std::min(fresh.size(), history_.size());
    std::copy(history_.end() - static_cast<std::ptrdiff_t>(kept), history_.end(),
              fresh.end() - static_cast<std::ptrdiff_t>(kept));
    history_ = std::move(fresh);
    update();
}

void Waveform::set_line_color(const QColor& color) {
    line_color_ = color;
    update();
}

void Waveform::set_fill_enabled(bool enabled) {
    fill_ = enabled;
    update();
}

void Waveform::set_gradient_enabled(bool enabled) {
    gradient_ = enabled;
    update();
}

void Waveform::set_draw_grid(bool enabled) {
    grid_ = enabled;
    update();
}

QVector<QPointF> Waveform::curve_points(const QSizeF& size) const {
    const auto [low, high] = std::minmax_element(history_.begin(), history_.end());
    const double range = *high - *low;
    // A constant history has no range to scale by: a resting zero lies on the floor, any
    // other constant in the middle.
    const double flat_level = std::abs(*high) < FLAT ? 0.0 : 0.5;
    const double height = size.height();
    // The first point lies at 0 and the last at the full width, so 100 points share 99 steps. A
    // single point has no step, and the check avoids dividing by zero.
    const double step = history_.size() > 1 ? size.width() / (history_.size() - 1) : 0.0;

    QVector<QPointF> points;
    points.reserve(static_cast<int>(history_.size()));
    for (std::size_t i = 0; i < history_.size(); ++i) {
        const double normalised = range < FLAT ? flat_level : (history_[i] - *low) / range;
        // Screen y grows downwards, hence 1 - normalised. With values from 10 to 30 and a height
        // of 145, 30 gives 0, 20 gives 72.5, and 10 gives 145, which is clamped to 144 to keep the
        // line visible.
        const double y = std::clamp(height * (1 - normalised), 0.0, std::max(0.0, height - 1));
        points.append(QPointF(i * step, y));
    }
    return points;
}

void Waveform::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = is_dark_theme();
    const QRectF area = rect();
    // Rounded like the card around it; the curve and its fill stay inside the corners.
    QPainterPath frame;
    frame.addRoundedRect(area, 4, 4);
    painter.setClipPath(frame);
    painter.fillRect(area, dark ? QColor(32, 32, 32) : QColor(245, 245, 245));

    if (grid_) {
        QPen pen(dark ? QColor(60, 60, 60) : QColor(220, 220, 220), 0.5, Qt::DotLine);
        painter.setPen(pen);
        for (int column = 1; column < 10; ++column) {
            const qreal x = area.width() * column / 10;
            painter.drawLine(QPointF(x, 0), QPointF(x, area.height()));
        }
        for (int row = 1; row < 4; ++row) {
            const qreal y = area.height() * row / 4;
            painter.drawLine(QPointF(0, y), QPointF(area.width(), y));
        }
    }

    const QVector<QPointF> points = curve_points(area.size());
    // One point makes no line, so only background and grid appear.
    if (points.size() < 2)
        return;
    QPainterPath curve;
    curve.addPolygon(QPolygonF(points));

    if (fill_) {
        QPainterPath under = curve;
        // Runs down to the floor and back below the first point, closing the area under the curve
        // on a copy so that the outline stays open.
        under.lineTo(points.last().x(), area.height());
        under.lineTo(points.first().x(), area.height());
        under.closeSubpath();
        QColor top = line_color_;
        QColor bottom = line_color_;
        if (gradient_) {
            top.setAlphaF(0.4);
            bottom.setAlphaF(0.1);
            // Spans the whole widget height rather than the curve's, so a low stretch of the curve
            // gets the fainter part.
            QLinearGradient gradient(0, 0, 0, area.height());
            gradient.setColorAt(0, top);
            gradient.setColorAt(1, bottom);
            painter.fillPath(under, gradient);
        } else {
            top.setAlphaF(0.3);
            painter.fillPath(under, top);
        }
    }

    painter.setPen(QPen(line_color_, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(curve);
}

} // namespace lirane::ui
