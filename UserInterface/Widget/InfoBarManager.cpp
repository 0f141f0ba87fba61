/*
 * Places a window's toasts in a column and keeps them there. Adding a toast, a toast's closed()
 * signal and a resize of the window all end in reflow(), which works every position out again from
 * the top margin, so no place is stored. The list holds guarded pointers, and bars() passes over
 * toasts that are already deleted.
 */
#include "UserInterface/Widget/InfoBarManager.h"

#include <QEvent>
#include <QPropertyAnimation>
#include <QWidget>
#include <algorithm>

#include "UserInterface/Widget/InfoBar.h"

namespace lirane::ui {

namespace {
constexpr int MAX_WIDTH = 640;
constexpr const char* REFLOW = "info_bar_reflow";
} // namespace

InfoBarManager* InfoBarManager::of(QWidget* window) {
    if (auto* manager = window->findChild<InfoBarManager*>(QString(), Qt::FindDirectChildrenOnly))
        return manager;
    return new InfoBarManager(window);
}

InfoBarManager::InfoBarManager(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
}

void InfoBarManager::add(InfoBar* bar) {
    bars_.append(bar);
    connect(bar, &InfoBar::closed, this, [this, bar] { remove(bar); });
    reflow(false);
}

QList<InfoBar*> InfoBarManager::bars() const {
    QList<InfoBar*> live;
    for (const QPointer<InfoBar>& bar : bars_) {
        if (bar)
            live.append(bar);
    }
    return live;
}

void InfoBarManager::remove(InfoBar* bar) {
    // The toast still exists while closed() is delivered, so it has to leave the list before the
    // reflow or its gap would stay open.
    bars_.removeAll(bar);
    reflow(true);
}

bool InfoBarManager::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Resize)
        reflow(false);
    return QObject::eventFilter(watched, event);
}

void InfoBarManager::reflow(bool animated) {
    // A window 500 wide leaves 500 - 48 = 452, one 1000 wide is capped at 640, and the lower bound
    // of 1 keeps the width positive in a tiny window.
    const int max_width = std::clamp(window_->width() - 2 * SIDE_MARGIN, 1, MAX_WIDTH);
    int y = TOP_MARGIN;
    for (InfoBar* bar : bars()) {
        bar->fit_width(max_width);
        const QPoint target((window_->width() - bar->width()) / 2, y);
        y += bar->height() + SPACING;

        // A close-up still under way from an earlier change heads for the new place instead.
        for (auto* running : bar->findChildren<QPropertyAnimation*>(REFLOW))
            running->stop();
        if (!animated || !bar->isVisible()) {
            bar->move(target);
            continue;
        }
        // No start value is set, so the slide begins wherever the toast is now, even halfway
        // through a stopped one.
        auto* move = new QPropertyAnimation(bar, "pos", bar);
        move->setObjectName(REFLOW);
        move->setDuration(200);
        move->setEasingCurve(QEasingCurve::OutCubic);
        move->setEndValue(target);
        move->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

} // namespace lirane::ui
