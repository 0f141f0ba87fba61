/*
 * Picks where API keys are kept: the Secret Service backed by a file store when the service
 * answers, or the file store alone. The combined store tries the service first on every call and
 * turns to the file when the service throws or has no such key. Errors of the file store are not
 * caught here and reach the caller.
 */
#include "Base/CredentialStore.h"

#include "Base/Base.h"
#include "Base/FileCredentialStore.h"
#include "Base/SecretServiceCredentialStore.h"

#include <atomic>
#include <fmt/format.h>

namespace lirane {

namespace {

// The Secret Service first; a write it refuses (a locked keyring, a service that went away)
// lands in the user-only file instead of losing the key, with one warning.
class FallbackCredentialStore : public CredentialStore {
public:
    FallbackCredentialStore(std::shared_ptr<CredentialStore> primary,
                            std::shared_ptr<CredentialStore> fallback)
        : primary_(std::move(primary)), fallback_(std::move(fallback)) {}

    std::optional<std::string> get(const std::string& platform, const std::string& field) override {
        try {
            // An empty result is not final: an earlier set may have put the key into the fallback.
            if (auto secret = primary_->get(platform, field)) {
                return secret;
            }
        } catch (const CredentialStoreError& e) {
            warn_once(e.what());
        }
        return fallback_->get(platform, field);
    }

    void set(const std::string& platform, const std::string& field,
             const std::string& secret) override {
        try {
            primary_->set(platform, field, secret);
            // Runs only after the primary has taken the key, so the file's copy is not dropped
            // before another exists.
            fallback_->remove(platform, field);
        } catch (const CredentialStoreError& e) {
            warn_once(e.what());
            fallback_->set(platform, field, secret);
        }
    }

    void remove(const std::string& platform, const std::string& field) override {
        try {
            primary_->remove(platform, field);
        } catch (const CredentialStoreError& e) {
            warn_once(e.what());
        }
        // Runs even when the primary threw; a copy left here would be found again by get.
        fallback_->remove(platform, field);
    }

    std::string describe() const override { return primary_->describe(); }

private:
    void warn_once(const std::string& reason) {
        // The exchange returns the old value, so of several threads failing at once just one
        // prints the warning.
        if (!warned_.exchange(true)) {
            Base::warning(fmt::format("{}; keys are kept in {}, readable only by you", reason,
                                      fallback_->describe()));
        }
    }

    std::shared_ptr<CredentialStore> primary_;
    std::shared_ptr<CredentialStore> fallback_;
    std::atomic<bool> warned_{false};
};

} // namespace

std::shared_ptr<CredentialStore> make_system_credential_store() {
    auto file = std::make_shared<FileCredentialStore>(FileCredentialStore::default_path());
    // Asked once, when the store is made; a service that fails later is handled by the fallback
    // inside the combined store.
    if (SecretServiceCredentialStore::available()) {
        return std::make_shared<FallbackCredentialStore>(
            std::make_shared<SecretServiceCredentialStore>(), file);
    }
    Base::warning(fmt::format("No Secret Service answered; API keys are kept in {}, readable "
                              "only by you",
                              file->describe()));
    return file;
}

} // namespace lirane
