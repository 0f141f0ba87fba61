#pragma once

#include <QWidget>

namespace lirane::ui {

class AnimationClock;

// A thin bar with an accent segment sweeping across it, for work of unknown length. It only
// animates while started and visible; stopped, it shows an empty track.
class IndeterminateProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit IndeterminateProgressBar(QWidget* parent = nullptr);

    void start();
    void stop();
    bool is_running() const;
    bool is_animating() const;

    QSize sizeHint() const override { return QSize(200, 4); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AnimationClock* clock_;
};

} // namespace lirane::ui
