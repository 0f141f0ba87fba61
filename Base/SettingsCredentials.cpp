/*
 * Chooses the credential store for a settings file. The application's own file gets the given
 * store itself; another file gets a wrapper around that store, which carries the file's resolved
 * path as its scope and passes scoped(platform) on in place of the platform.
 */
#include "Base/SettingsCredentials.h"

#include "Base/ConfigStore.h"

namespace lirane {

namespace fs = std::filesystem;

namespace {

// One spelling per file: "./a/../B.json" and the absolute path name the same settings.
fs::path identity_of(const fs::path& file) {
    std::error_code ec;
    // Resolves links and accepts a file that does not exist yet. If that fails, the absolute path
    // is tidied as text only.
    auto path = fs::weakly_canonical(fs::absolute(file), ec);
    return ec ? fs::absolute(file).lexically_normal() : path;
}

} // namespace

std::shared_ptr<CredentialStore>
credentials_for_settings_file(const fs::path& settings_file, std::shared_ptr<CredentialStore> store,
                              const fs::path& own_settings_file) {
    const auto identity = identity_of(settings_file);
    if (identity == identity_of(own_settings_file)) {
        return store;
    }
    // The scope is the path, so a settings file that is moved or renamed no longer finds the keys
    // saved under its old place.
    return std::make_shared<ScopedCredentialStore>(std::move(store), identity.string());
}

std::shared_ptr<CredentialStore>
credentials_for_settings_file(const fs::path& settings_file,
                              std::shared_ptr<CredentialStore> store) {
    return credentials_for_settings_file(settings_file, std::move(store),
                                         ConfigStore::DEFAULT_PATH);
}

ScopedCredentialStore::ScopedCredentialStore(std::shared_ptr<CredentialStore> store,
                                             std::string scope)
    : store_(std::move(store)), scope_(std::move(scope)) {}

std::optional<std::string> ScopedCredentialStore::get(const std::string& platform,
                                                      const std::string& field) {
    return store_->get(scoped(platform), field);
}

void ScopedCredentialStore::set(const std::string& platform, const std::string& field,
                                const std::string& secret) {
    store_->set(scoped(platform), field, secret);
}

void ScopedCredentialStore::remove(const std::string& platform, const std::string& field) {
    store_->remove(scoped(platform), field);
}

} // namespace lirane
