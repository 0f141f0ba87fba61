#pragma once

#include <string>

namespace lirane {

enum class ToastKind { Info, Success, Warning, Error };

// Shows short notifications. The window installs one that shows info bars over the main
// window; without a window, toasts become console lines.
class ToastSink {
public:
    virtual ~ToastSink() = default;
    virtual void show(ToastKind kind, const std::string& title, const std::string& content) = 0;
};

} // namespace lirane
