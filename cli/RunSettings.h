#pragma once

#include "Base/Json.h"
#include "cli/CommandLine.h"

namespace lirane::cli {

// Makes the file named by "--config FILE", when given, the settings of this run; it keeps
// its API keys apart from those of every other settings file.
void use_config_option(const CommandOptions& options);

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
