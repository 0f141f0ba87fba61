/*
 * Repaints a widget on a timer for as long as its animation is started and the widget is visible.
 * Two things switch the timer: start() and stop() through sync_timer(), and the widget's show and
 * hide events through the event filter.
 */
#include "UserInterface/Widget/AnimationClock.h"

#include <QEvent>
#include <QWidget>

namespace lirane::ui {

AnimationClock::AnimationClock(QWidget* widget) : QObject(widget), widget_(widget) {
    // 16 ms between frames gives 1000 / 16 = 62.5 repaints a second.
    timer_.setInterval(16);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (widget_)
            widget_->update();
    });
    widget->installEventFilter(this);
}

void AnimationClock::start() {
    // A repeated start() leaves the clock alone, so the running animation does not jump back to
    // its first phase.
    if (!running_)
        clock_.start();
    running_ = true;
    sync_timer();
    if (widget_)
        widget_->update();
}

void AnimationClock::stop() {
    running_ = false;
    sync_timer();
    // One more repaint lets the widget draw its stopped state, as the timer no longer asks for
    // any.
    if (widget_)
        widget_->update();
}

bool AnimationClock::eventFilter(QObject* watched, QEvent* event) {
    // Decided from the event rather than isVisible(), which is not yet settled while a parent
    // is being hidden.
    if (watched == widget_ && event->type() == QEvent::Show && running_)
        timer_.start();
    else if (watched == widget_ && event->type() == QEvent::Hide)
        timer_.stop();
    return QObject::eventFilter(watched, event);
}

void AnimationClock::sync_timer() {
    const bool wanted = running_ && widget_ && widget_->isVisible();
    if (wanted && !timer_.isActive())
        timer_.start();
    else if (!wanted)
        timer_.stop();
}

} // namespace lirane::ui
