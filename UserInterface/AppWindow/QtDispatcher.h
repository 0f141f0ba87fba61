#pragma once

#include <QObject>
#include <functional>

#include "Base/Dispatcher.h"

namespace lirane::ui {

// Runs the event bus's deliveries on the Qt interface thread: every post becomes a queued
// call on an object living there, and Qt runs queued calls to one object in posting order.
class QtDispatcher : public QObject, public Dispatcher {
    Q_OBJECT
public:
    // Must be built on the interface thread (it hands work to the thread it lives on).
    explicit QtDispatcher(QObject* parent = nullptr);

    void post(std::function<void()> work) override;
};

} // namespace lirane::ui
