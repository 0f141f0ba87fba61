#pragma once

#include "Base/CredentialStore.h"

#include <map>
#include <mutex>

namespace lirane {

// Keys kept in memory for one run only: tools that drive the application on the user's
// machine (screenshots, benchmarks) never read or write the user's own key store.
class SessionCredentialStore : public CredentialStore {
public:
    std::optional<std::string> get(const std::string& platform, const std::string& field) override {
        std::lock_guard lock(mutex_);
        const auto found = secrets_.find(platform + "\n" + field);
        return found == secrets_.end() ? std::nullopt : std::optional(found->second);
    }
    void set(const std::string& platform, const std::string& field,
             const std::string& secret) override {
        std::lock_guard lock(mutex_);
        secrets_[platform + "\n" + field] = secret;
    }
    void remove(const std::string& platform, const std::string& field) override {
        std::lock_guard lock(mutex_);
        secrets_.erase(platform + "\n" + field);
    }
    std::string describe() const override { return "memory"; }

private:
    std::mutex mutex_;
    std::map<std::string, std::string> secrets_;
};

} // namespace lirane
