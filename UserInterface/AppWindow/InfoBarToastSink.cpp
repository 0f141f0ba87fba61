/*
 * Posts a toast to its window's thread as a queued call and draws it there. The window is held
 * weakly, so a toast whose window is gone is dropped.
 */
#include "UserInterface/AppWindow/InfoBarToastSink.h"

#include <QMetaObject>

#include "UserInterface/Widget/InfoBar.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

namespace {

InfoBarKind info_bar_kind(ToastKind kind) {
    switch (kind) {
    case ToastKind::Success:
        return InfoBarKind::SUCCESS;
    case ToastKind::Warning:
        return InfoBarKind::WARNING;
    case ToastKind::Error:
        return InfoBarKind::ERROR;
    case ToastKind::Info:
        break;
    }
    return InfoBarKind::INFO;
}

} // namespace

InfoBarToastSink::InfoBarToastSink(QWidget* window) : window_(window) {}

void InfoBarToastSink::show(ToastKind kind, const std::string& title, const std::string& content) {
    QPointer<QWidget> window = window_;
    if (!window)
        return;
    // The texts are converted before posting, so the queued call does not depend on the caller's
    // strings.
    QMetaObject::invokeMethod(
        window,
        [window, kind, title = qs(title), content = qs(content)] {
            // The window may go between posting and delivery.
            if (window)
                InfoBar::show_message(info_bar_kind(kind), title, content, window);
        },
        Qt::QueuedConnection);
}

} // namespace lirane::ui
