#include "UserInterface/Widget/IndeterminateProgressBar.h"

#include <QEasingCurve>
#include <QPainter>
#include <cmath>

#include "UserInterface/Widget/AnimationClock.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

namespace {
constexpr double SWEEP_MS = 1600.0; // one pass of the segment across the bar
constexpr double SEGMENT = 0.4;     // segment length as a share of the width
} // namespace

IndeterminateProgressBar::IndeterminateProgressBar(QWidget* parent)
    : QWidget(parent), clock_(new AnimationClock(this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(4);
    connect(&theme_manager(), &ThemeManager::theme_changed, this, [this] { update(); });
}

void IndeterminateProgressBar::start() {
    clock_->start();
}

void IndeterminateProgressBar::stop() {
    clock_->stop();
}

bool IndeterminateProgressBar::is_running() const {
    return clock_->is_running();
}

bool IndeterminateProgressBar::is_animating() const {
    return clock_->is_ticking();
}

void IndeterminateProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal radius = height() / 2.0;

    // The track is a hairline so the bar reads as a bar even while stopped.
    const QRectF track(0, (height() - 1) / 2.0, width(), 1);
    painter.setBrush(theme_palette().border);
    painter.drawRect(track);
    if (!clock_->is_running())
        return;

    // Eased so the segment accelerates in and slows out, starting and ending off the bar.
    static const QEasingCurve easing(QEasingCurve::InOutQuad);
    const double t = std::fmod(static_cast<double>(clock_->elapsed_ms()), SWEEP_MS) / SWEEP_MS;
    const double left = (easing.valueForProgress(t) * (1 + SEGMENT) - SEGMENT) * width();
    const QRectF segment = QRectF(left, 0, SEGMENT * width(), height()).intersected(rect());
    painter.setBrush(theme_manager().theme_color());
    painter.drawRoundedRect(segment, radius, radius);
}

} // namespace lirane::ui
