/*
 * Rotates keys without a mutex: each call draws its own number from the atomic counter, taken
 * modulo the key count.
 */
#include "ModuleFolders/TaskConfig/ApiKeyRing.h"

#include "ModuleFolders/TaskConfig/PlatformRun.h"

namespace lirane {

ApiKeyRing::ApiKeyRing(std::vector<std::string> keys) : keys_(std::move(keys)) {
    if (keys_.empty()) {
        keys_.push_back(PlatformRun::NO_KEY);
    }
}

const std::string& ApiKeyRing::next() {
    return keys_[turn_.fetch_add(1, std::memory_order_relaxed) % keys_.size()];
}

} // namespace lirane
