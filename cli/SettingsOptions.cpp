/*
 * Parses the options of a settings-based command, switches the run to its --config file and lays
 * command-line values over the stored settings. Flags have to be taken out of the arguments before
 * parsing, because the parser expects a value after each option.
 */
#include "cli/SettingsOptions.h"

#include "Base/Base.h"
#include "Base/Console.h"
#include "Base/CredentialStore.h"
#include "Base/SettingsCredentials.h"
#include "cli/CliCommand.h"

#include <algorithm>

namespace lirane::cli {

std::optional<CommandOptions> parse_settings_options(const std::vector<std::string>& arguments,
                                                     std::vector<std::string> known) {
    known.push_back("--config");
    CommandOptions options;
    try {
        options = CommandOptions::parse(arguments, known);
        if (!options.positional.empty()) {
            throw UsageError("unexpected argument '" + options.positional.front() + "'");
        }
    } catch (const UsageError& e) {
        Base::error(Console::escape(e.what()));
        return std::nullopt;
    }
    // Reached only after a successful parse, so a rejected command line leaves the current
    // settings store in place.
    use_config_option(options);
    return options;
}

void use_config_option(const CommandOptions& options) {
    if (const auto file = options.value("--config")) {
        const auto path = user_path(*file);
        Base::set_config_store(std::make_shared<ConfigStore>(
            path, credentials_for_settings_file(path, make_system_credential_store())));
    }
}

bool take_flag(std::vector<std::string>& arguments, const std::string& flag) {
    // std::remove moves the kept arguments forward in their order and returns the new end, so each
    // occurrence goes at once. An argument equal to the flag is removed even where it stands as
    // another option's value.
    const auto found = std::remove(arguments.begin(), arguments.end(), flag);
    const bool present = found != arguments.end();
    arguments.erase(found, arguments.end());
    return present;
}

Json RunSettings::current() const {
    // The store is asked on each call, so later changes to it show up under the overlay.
    Json settings = Base::config_store()->settings();
    for (const auto& [key, value] : overlay_.items()) {
        settings[key] = value;
    }
    return settings;
}

void RunSettings::save() const {
    // With no values set for this run, nothing is handed to the settings writer.
    if (!overlay_.empty()) {
        Base::save_config(overlay_);
    }
}

} // namespace lirane::cli
