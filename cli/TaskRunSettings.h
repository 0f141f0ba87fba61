#pragma once

#include "Base/TaskType.h"
#include "cli/CommandLine.h"
#include "cli/RunSettings.h"

namespace lirane::cli {

// The options translate and polish share, besides --continue and --save: what the window's
// pages set, for this run only.
const std::vector<OptionSpec>& task_setting_options();

// This run's values from the command line, laid over the stored settings. Throws UsageError,
// naming the accepted values, for a language name the settings do not know or a thread count
// that is no whole number of at least 0.
RunSettings task_run_settings(const CommandOptions& options, TaskType mode);

} // namespace lirane::cli
