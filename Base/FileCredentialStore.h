#pragma once

#include "Base/CredentialStore.h"

#include <filesystem>
#include <mutex>

namespace lirane {

// Secrets in a JSON file that only the user can read, in the user's own configuration
// folder (never the application folder, which is often shared or copied around).
class FileCredentialStore : public CredentialStore {
public:
    explicit FileCredentialStore(std::filesystem::path file);

    // $XDG_CONFIG_HOME/Lirane/credentials.json, or ~/.config/Lirane/credentials.json.
    static std::filesystem::path default_path();

    std::optional<std::string> get(const std::string& platform, const std::string& field) override;
    void set(const std::string& platform, const std::string& field,
             const std::string& secret) override;
    void remove(const std::string& platform, const std::string& field) override;
    std::string describe() const override;

private:
    std::mutex mutex_;
    std::filesystem::path file_;
};

} // namespace lirane
