/*
 * Holds one run's values in an overlay that is merged over the stored settings on request and
 * written back only by an explicit save. The --config switch replaces the store itself, so it has
 * to come before anything reads the settings.
 */
#include "cli/RunSettings.h"

#include "Base/Base.h"
#include "Base/CredentialStore.h"
#include "Base/SettingsCredentials.h"
#include "cli/CliCommand.h"

namespace lirane::cli {

void use_config_option(const CommandOptions& options) {
    if (const auto file = options.value(CONFIG_OPTION.name)) {
        const auto path = user_path(*file);
        Base::set_config_store(std::make_shared<ConfigStore>(
            path, credentials_for_settings_file(path, make_system_credential_store())));
    }
}

Json RunSettings::current() const {
    Json settings = Base::config_store()->settings();
    for (const auto& [key, value] : overlay_.items()) {
        // Replaces whole top-level values: an object in the overlay is not merged with the stored
        // one.
        settings[key] = value;
    }
    return settings;
}

void RunSettings::save() const {
    if (!overlay_.empty()) {
        Base::save_config(overlay_);
    }
}

} // namespace lirane::cli
