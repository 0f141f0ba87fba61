#pragma once

#include "Base/CredentialStore.h"

namespace lirane {

// Secrets in the desktop's Secret Service (GNOME Keyring, KWallet) through libsecret, in
// the default collection, found by the attributes application, platform and field.
class SecretServiceCredentialStore : public CredentialStore {
public:
    // Whether a Secret Service answers on the session bus.
    static bool available();

    std::optional<std::string> get(const std::string& platform, const std::string& field) override;
    void set(const std::string& platform, const std::string& field,
             const std::string& secret) override;
    void remove(const std::string& platform, const std::string& field) override;
    std::string describe() const override { return "the Secret Service"; }
};

} // namespace lirane
