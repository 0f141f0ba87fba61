#pragma once

#include "Base/Base.h"
#include "Base/Json.h"

#include <functional>

namespace lirane {

// Where a component takes its settings from when a step begins: the settings store as it is
// then in the window; the store with the command line laid over it in lirane-cli.
using SettingsSource = std::function<Json()>;

// The settings store as it is now, every default filled in: the window's source.
inline SettingsSource stored_settings() {
    return [] { return Base::config_store()->settings(); };
}

} // namespace lirane
