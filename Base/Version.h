#pragma once

namespace lirane {

// Shown as the window title and compared with the newest release by the update check.
inline constexpr const char* APP_VERSION = LIRANE_VERSION;

} // namespace lirane
