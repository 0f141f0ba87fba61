#include "cli/TaskRunSettings.h"

#include "Base/Base.h"
#include "Base/ConfigKeys.h"
#include "ModuleFolders/TaskConfig/ProjectPaths.h"
#include "cli/CliCommand.h"

namespace lirane::cli {

const std::vector<OptionSpec>& task_setting_options() {
    static const std::vector<OptionSpec> options = {
        {"--input", "PATH"}, {"--output", "DIR"}, {"--type", "TYPE"}, {"--platform", "TAG"}};
    return options;
}

RunSettings task_run_settings(const CommandOptions& options, TaskType mode) {
    RunSettings settings;
    if (const auto input = options.value("--input")) {
        settings.set(config_key::LABEL_INPUT_PATH, user_path(*input).string());
    }
    if (const auto output = options.value("--output")) {
        const auto stored = Base::load_config();
        settings.set(config_key::AUTO_SET_OUTPUT_PATH, false);
        // The other task's folder stays where the stored settings (or the input) put it.
        const auto paths =
            project_paths_for(setting_value(stored, config_key::LABEL_INPUT_PATH), stored);
        settings.set(config_key::LABEL_OUTPUT_PATH, paths.translation_output.string());
        settings.set(config_key::POLISHING_OUTPUT_PATH, paths.polishing_output.string());
        settings.set(mode == TaskType::POLISH ? config_key::POLISHING_OUTPUT_PATH
                                              : config_key::LABEL_OUTPUT_PATH,
                     user_path(*output).string());
    }
    if (const auto type = options.value("--type")) {
        settings.set(config_key::TRANSLATION_PROJECT, *type);
    }
    if (const auto platform = options.value("--platform")) {
        auto chosen = setting_value(Base::load_config(), config_key::API_SETTINGS);
        chosen[mode == TaskType::POLISH ? "polish" : "translate"] = *platform;
        settings.set(config_key::API_SETTINGS, chosen);
    }
    return settings;
}

} // namespace lirane::cli
