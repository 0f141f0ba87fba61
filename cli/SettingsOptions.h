#pragma once

#include "Base/Json.h"
#include "cli/CommandOptions.h"

#include <optional>
#include <string>
#include <vector>

namespace lirane::cli {

// The options of a command that works from the settings and takes no positional arguments:
// a usage error is reported on the console (the caller then exits with EXIT_USAGE), and
// "--config FILE", when given, makes that file the settings of this run.
std::optional<CommandOptions> parse_settings_options(const std::vector<std::string>& arguments,
                                                     std::vector<std::string> known);

// Makes the file named by "--config FILE", when given, the settings of this run.
void use_config_option(const CommandOptions& options);

// Removes a flag (an option without a value) from the arguments; whether it was there.
bool take_flag(std::vector<std::string>& arguments, const std::string& flag);

// The settings of one run: the stored ones with the command line's values laid over them.
// The settings file changes only when the user asks for it with --save.
class RunSettings {
public:
    void set(const char* key, Json value) { overlay_[key] = std::move(value); }
    // The stored settings as they are now (every default filled in), with this run's values
    // over them.
    Json current() const;
    // Writes this run's values into the settings file.
    void save() const;

private:
    Json overlay_ = Json::object();
};

} // namespace lirane::cli
