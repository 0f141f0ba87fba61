#pragma once

#include "Base/CredentialStore.h"

#include <filesystem>
#include <memory>

namespace lirane {

// The credential store as one settings file sees it. The program's own settings file keeps
// its keys under the bare platform tags, where they have always been (so they survive moving
// the program's folder); any other settings file (lirane-cli --config FILE) keeps them under
// names of its own, made of the tag and the file's absolute path, so two settings files with
// the same platform never share, or overwrite, each other's keys.
std::shared_ptr<CredentialStore>
credentials_for_settings_file(const std::filesystem::path& settings_file,
                              std::shared_ptr<CredentialStore> store,
                              const std::filesystem::path& own_settings_file);

// The same with the program's own settings file, Resource/config.json in its folder.
std::shared_ptr<CredentialStore>
credentials_for_settings_file(const std::filesystem::path& settings_file,
                              std::shared_ptr<CredentialStore> store);

// The keys of one settings file: every platform name is suffixed with the file's identity.
class ScopedCredentialStore : public CredentialStore {
public:
    ScopedCredentialStore(std::shared_ptr<CredentialStore> store, std::string scope);

    std::optional<std::string> get(const std::string& platform, const std::string& field) override;
    void set(const std::string& platform, const std::string& field,
             const std::string& secret) override;
    void remove(const std::string& platform, const std::string& field) override;
    std::string describe() const override { return store_->describe(); }

    // The name a platform's keys are stored under.
    std::string scoped(const std::string& platform) const { return platform + "@" + scope_; }

private:
    std::shared_ptr<CredentialStore> store_;
    std::string scope_;
};

} // namespace lirane
