#pragma once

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

} // namespace lirane::cli
