/*
 * Keeps credentials in a map keyed by platform and field, so code that needs a CredentialStore can
 * be tested without a real one. Each get, set and remove takes the mutex and then calls check(),
 * which throws while `unreachable` is set, before the map is touched.
 */
#pragma once

#include "Base/CredentialStore.h"

#include <map>
#include <mutex>
#include <utility>

namespace lirane::test {

// A credential store in memory; `unreachable` makes every call fail like a store that went
// away.
class MemoryCredentialStore : public CredentialStore {
public:
    std::optional<std::string> get(const std::string& platform, const std::string& field) override {
        std::lock_guard lock(mutex_);
        check();
        const auto found = secrets.find({platform, field});
        return found == secrets.end() ? std::nullopt : std::optional(found->second);
    }
    void set(const std::string& platform, const std::string& field,
             const std::string& secret) override {
        std::lock_guard lock(mutex_);
        check();
        secrets[{platform, field}] = secret;
    }
    // Removing a secret that is not there does nothing.
    void remove(const std::string& platform, const std::string& field) override {
        std::lock_guard lock(mutex_);
        check();
        secrets.erase({platform, field});
    }
    std::string describe() const override { return "memory"; }

    // Open to tests for filling and inspecting; direct access takes no lock, so no other thread
    // may be using the store then.
    std::map<std::pair<std::string, std::string>, std::string> secrets;
    bool unreachable = false;

private:
    void check() const {
        if (unreachable) {
            throw CredentialStoreError("store unreachable");
        }
    }
    std::mutex mutex_;
};

} // namespace lirane::test
