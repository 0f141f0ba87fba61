#pragma once

#include "Base/Base.h"

#include <exception>
#include <string>

namespace lirane {

// Calls enter() on a reader or writer now and exit() however the scope ends. An exit that
// fails while another failure is already on its way is logged rather than thrown over it.
template <class Resource>
class LifetimeGuard {
public:
    // `what` names the resource in the log line ("reader", "writer").
    LifetimeGuard(Resource& resource, const char* what) : resource_(resource), what_(what) {
        resource_.enter();
    }
    ~LifetimeGuard() noexcept(false) {
        if (std::uncaught_exceptions() == 0) {
            resource_.exit();
            return;
        }
        try {
            resource_.exit();
        } catch (const std::exception& e) {
            Base::error(std::string("Releasing the ") + what_ + " failed: " + e.what());
        }
    }
    LifetimeGuard(const LifetimeGuard&) = delete;
    LifetimeGuard& operator=(const LifetimeGuard&) = delete;

private:
    Resource& resource_;
    const char* what_;
};

} // namespace lirane
