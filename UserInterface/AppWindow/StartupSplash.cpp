/*
 * Draws start-up messages along the bottom edge of the splash in a bold font of its own.
 */
#include "UserInterface/AppWindow/StartupSplash.h"

#include <QApplication>
#include <QFont>
#include <QMouseEvent>

namespace lirane::ui {

StartupSplash::StartupSplash(const QPixmap& pixmap)
    : QSplashScreen(pixmap, Qt::WindowStaysOnTopHint) {
    QFont font;
    font.setFamilies({"Microsoft YaHei", "Noto Sans CJK SC", "DejaVu Sans"});
    font.setPointSize(10);
    font.setBold(true);
    setFont(font);
    setEnabled(false);
}

void StartupSplash::show_progress(const QString& message) {
    showMessage(message, Qt::AlignBottom | Qt::AlignHCenter, QColor(255, 182, 193));
    // This handles whatever events are pending, not just the repaint, so timers and queued calls
    // can run in the middle of start-up.
    QApplication::processEvents();
}

// A click would otherwise hide the splash before the window is ready.
void StartupSplash::mousePressEvent(QMouseEvent* event) {
    event->ignore();
}

} // namespace lirane::ui
