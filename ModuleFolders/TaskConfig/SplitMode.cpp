/*
 * Maps tokens_limit_switch alone to a mode, so a conflicting lines_limit_switch cannot change the
 * result.
 */
#include "ModuleFolders/TaskConfig/SplitMode.h"

#include "Base/ConfigKeys.h"

namespace lirane {

SplitMode split_mode(const Json& settings) {
    return setting_value(settings, config_key::TOKENS_LIMIT_SWITCH) ? SplitMode::TOKENS
                                                                    : SplitMode::LINES;
}

} // namespace lirane
