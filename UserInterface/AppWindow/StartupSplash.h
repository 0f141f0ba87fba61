#pragma once

#include <QSplashScreen>

namespace lirane::ui {

// The splash shown while start-up builds the long-lived components on the interface thread.
// It stays on top and ignores clicks; each message repaints it at once, because the steps
// between messages block the event loop.
class StartupSplash : public QSplashScreen {
    Q_OBJECT
public:
    explicit StartupSplash(const QPixmap& pixmap);

    void show_progress(const QString& message);

private:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace lirane::ui
