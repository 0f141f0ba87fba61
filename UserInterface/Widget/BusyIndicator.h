#pragma once

#include <QWidget>

namespace lirane::ui {

class AnimationClock;

// An indeterminate spinning ring in the accent colour, for work of unknown length. It only
// animates while started and visible.
class BusyIndicator : public QWidget {
    Q_OBJECT
public:
    explicit BusyIndicator(QWidget* parent = nullptr);

    void start();
    void stop();
    bool is_running() const;
    // Frames are being drawn right now (started and visible).
    bool is_animating() const;

    void set_stroke_width(qreal width);

    QSize sizeHint() const override { return QSize(32, 32); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AnimationClock* clock_;
    qreal stroke_width_ = 3;
};

} // namespace lirane::ui
