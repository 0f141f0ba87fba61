#pragma once

#include <atomic>
#include <string>
#include <vector>

namespace lirane {

// Hands out a platform's keys in turn to the requests of one task, from any thread.
class ApiKeyRing {
public:
    // `keys` is never empty (PlatformRun puts NO_KEY in for none).
    explicit ApiKeyRing(std::vector<std::string> keys);

    const std::string& next();

private:
    std::vector<std::string> keys_;
    std::atomic<std::size_t> turn_{0};
};

} // namespace lirane
