#pragma once

#include <QPointer>
#include <QWidget>

#include "Base/ToastSink.h"

namespace lirane::ui {

// Shows the toasts of any thread as info bars over the main window. Toasts are handed to the
// interface thread first: widgets may only be touched there.
class InfoBarToastSink : public ToastSink {
public:
    explicit InfoBarToastSink(QWidget* window);

    void show(ToastKind kind, const std::string& title, const std::string& content) override;

private:
    QPointer<QWidget> window_;
};

} // namespace lirane::ui
