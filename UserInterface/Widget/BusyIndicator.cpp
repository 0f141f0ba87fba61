#include "UserInterface/Widget/BusyIndicator.h"

#include <QPainter>
#include <cmath>
#include <numbers>

#include "UserInterface/Widget/AnimationClock.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

namespace {
constexpr double TURN_MS = 1000.0;   // one revolution of the ring
constexpr double BREATH_MS = 1500.0; // the arc grows and shrinks once in this time
constexpr double MIN_SPAN = 20.0;    // degrees
constexpr double MAX_SPAN = 250.0;
} // namespace

BusyIndicator::BusyIndicator(QWidget* parent) : QWidget(parent), clock_(new AnimationClock(this)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&theme_manager(), &ThemeManager::theme_changed, this, [this] { update(); });
}

void BusyIndicator::start() {
    clock_->start();
}

void BusyIndicator::stop() {
    clock_->stop();
}

bool BusyIndicator::is_running() const {
    return clock_->is_running();
}

bool BusyIndicator::is_animating() const {
    return clock_->is_ticking();
}

void BusyIndicator::set_stroke_width(qreal width) {
    stroke_width_ = width;
    update();
}

void BusyIndicator::paintEvent(QPaintEvent*) {
    if (!clock_->is_running())
        return;
    const double t = static_cast<double>(clock_->elapsed_ms());
    // The tail lags the head while the arc grows and catches up while it shrinks, which is
    // what makes the ring look like it is chasing itself rather than merely turning.
    const double breath = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * t / BREATH_MS);
    const double span = MIN_SPAN + (MAX_SPAN - MIN_SPAN) * breath;
    const double head = std::fmod(t / TURN_MS * 360.0, 360.0) + span;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height()) - stroke_width_;
    const QRectF ring((width() - side) / 2, (height() - side) / 2, side, side);
    QPen pen(theme_manager().theme_color(), stroke_width_);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // Qt counts angles anticlockwise in sixteenths of a degree; the ring turns clockwise.
    painter.drawArc(ring, static_cast<int>(-head * 16), static_cast<int>(span * 16));
}

} // namespace lirane::ui
