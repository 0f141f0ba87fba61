// lirane-cli export: writes the files of a saved project, with the translations as they stand,
// in their own formats, through the same project session (plugins' export point and script
// conversion included) as the window's export.
#include "Base/Base.h"
#include "Base/ConfigKeys.h"
#include "Base/Console.h"
#include "ModuleFolders/Engine/Engine.h"
#include "cli/CliCommand.h"

#include <fmt/format.h>

namespace lirane::cli {

namespace {

int run_export(const CommandOptions& options) {
    try {
        Engine engine;
        ProjectSession& session = engine.session();
        const auto project = options.value("--project")
                                 ? session.open_folder(user_path(*options.value("--project")))
                                 : session.open_saved(setting_value(session.settings(),
                                                                    config_key::LABEL_INPUT_PATH));
        const std::filesystem::path target = options.value("--to")
                                                 ? user_path(*options.value("--to"))
                                                 : session.paths()->translation_output;
        session.export_to(target);
        Base::info(Console::escape(fmt::format("Exported {} files of \"{}\" to '{}'.",
                                               project->file_count(), project->project_name(),
                                               target.string())));
        return 0;
    } catch (const std::exception& e) {
        Base::error(Console::escape(fmt::format("Export failed: {}", e.what())));
        return 1;
    }
}

const CliCommandRegistration registration({
    "export",
    {.options = {{"--project", "DIR"}, {"--to", "FOLDER"}}},
    "write the files of the saved project of --project DIR (its output folder or its input "
    "folder; default: the input in the settings) as they stand, into --to or its output folder",
    run_export,
});

} // namespace

} // namespace lirane::cli
