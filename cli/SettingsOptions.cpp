#include "cli/SettingsOptions.h"

#include "Base/Base.h"
#include "Base/Console.h"
#include "Base/CredentialStore.h"
#include "cli/CliCommand.h"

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
    if (const auto file = options.value("--config")) {
        Base::set_config_store(
            std::make_shared<ConfigStore>(user_path(*file), make_system_credential_store()));
    }
    return options;
}

} // namespace lirane::cli
