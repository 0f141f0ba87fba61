// lirane-cli export: writes the files of the project saved in an output folder's cache, with
// the translations as they stand, in their own formats.
#include "Base/Base.h"
#include "Base/ConfigKeys.h"
#include "Base/Console.h"
#include "ModuleFolders/Cache/CacheManager.h"
#include "ModuleFolders/FileOutputer/FileOutputer.h"
#include "cli/CliCommand.h"
#include "cli/CommandOptions.h"

#include <fmt/format.h>

namespace lirane::cli {

namespace {

int run_export(const std::vector<std::string>& arguments) {
    try {
        const auto options = CommandOptions::parse(arguments, {"--project", "--to"});
        if (!options.positional.empty()) {
            throw UsageError("export takes no positional arguments");
        }
        const Json config = Base::load_config();
        // Folders from the settings are relative to the program's folder, like the window's.
        const std::filesystem::path project_folder =
            options.value("--project")
                ? user_path(*options.value("--project"))
                : std::filesystem::path(
                      config_value(config, config_key::LABEL_OUTPUT_PATH).get<std::string>());
        const std::filesystem::path target =
            options.value("--to") ? user_path(*options.value("--to")) : project_folder;
        const std::filesystem::path input_path =
            config_value(config, config_key::LABEL_INPUT_PATH).get<std::string>();

        const auto cache_path =
            project_folder / CacheManager::CACHE_FOLDER / CacheManager::CACHE_FILE;
        if (!std::filesystem::is_regular_file(cache_path)) {
            Base::error(Console::escape(
                fmt::format("No project cache found at '{}'.", cache_path.string())));
            return 1;
        }
        const auto project = CacheManager::read_from_file(cache_path);
        const Json settings = {
            {"translated_suffix",
             config_value(config, config_key::OUTPUT_FILENAME_SUFFIX).get<std::string>()},
            {"bilingual_suffix", "_bilingual"},
            {"bilingual_order",
             config_value(config, config_key::BILINGUAL_TEXT_ORDER).get<std::string>()},
        };
        FileOutputer().output_translated_content(*project, target, input_path, settings);
        Base::info(Console::escape(fmt::format("Exported {} files of \"{}\" to '{}'.",
                                               project->file_count(), project->project_name(),
                                               target.string())));
        return 0;
    } catch (const UsageError& e) {
        Base::error(Console::escape(e.what()));
        return EXIT_USAGE;
    } catch (const std::exception& e) {
        Base::error(Console::escape(fmt::format("Export failed: {}", e.what())));
        return 1;
    }
}

const CliCommandRegistration registration({
    "export",
    "export [--project OUTPUT_FOLDER] [--to FOLDER]",
    "write the files of a saved project (default: the output folder's) as they stand",
    run_export,
});

} // namespace

} // namespace lirane::cli
