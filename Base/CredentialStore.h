#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace lirane {

struct CredentialStoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Keeps the secrets of the platform entries (API keys, access keys) outside the settings
// file, each under its platform tag and field name. Operations throw CredentialStoreError
// when the store cannot be reached.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    virtual std::optional<std::string> get(const std::string& platform,
                                           const std::string& field) = 0;
    virtual void set(const std::string& platform, const std::string& field,
                     const std::string& secret) = 0;
    // No effect when nothing is stored under the name.
    virtual void remove(const std::string& platform, const std::string& field) = 0;
    // A short description for log lines ("Secret Service", a file path).
    virtual std::string describe() const = 0;
};

// The Secret Service when one answers (with the user-only file as a fallback for any write
// it refuses), else the user-only file, announced by one warning line.
std::shared_ptr<CredentialStore> make_system_credential_store();

} // namespace lirane
