#pragma once

#include <functional>

namespace lirane {

// Runs work on the interface thread. The window posts to the Qt event loop; the headless
// front end and the tests use EventLoop. Work must run in the order it was posted.
class Dispatcher {
public:
    virtual ~Dispatcher() = default;
    virtual void post(std::function<void()> work) = 0;
};

} // namespace lirane
