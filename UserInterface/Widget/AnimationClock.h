#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace lirane::ui {

// Drives a looping custom-painted animation (busy ring, indeterminate bar): while started it
// repaints its widget about sixty times a second, but only while the widget is visible, so a
// spinner on a hidden page costs nothing. The phase comes from a monotonic clock, so a late
// timer never slows the animation down.
class AnimationClock : public QObject {
    Q_OBJECT
public:
    explicit AnimationClock(QWidget* widget);

    void start();
    void stop();
    // Started by its owner (whether or not frames are being drawn right now).
    bool is_running() const { return running_; }
    // Frames are being drawn: running and the widget is visible.
    bool is_ticking() const { return timer_.isActive(); }
    // Milliseconds since start(); the animation's phase.
    qint64 elapsed_ms() const { return running_ ? clock_.elapsed() : 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sync_timer();

    QPointer<QWidget> widget_;
    QTimer timer_;
    QElapsedTimer clock_;
    bool running_ = false;
};

} // namespace lirane::ui
