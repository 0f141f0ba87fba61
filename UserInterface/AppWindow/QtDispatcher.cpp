/*
 * Work is queued even when posted from the interface thread, so post() returns before it runs.
 */
#include "UserInterface/AppWindow/QtDispatcher.h"

#include <QMetaObject>

namespace lirane::ui {

QtDispatcher::QtDispatcher(QObject* parent) : QObject(parent) {}

void QtDispatcher::post(std::function<void()> work) {
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

} // namespace lirane::ui
