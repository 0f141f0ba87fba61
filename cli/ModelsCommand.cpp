// lirane-cli models: the model names a platform's service offers, asked the same way as the
// platform page's model browser does.
#include "Base/Base.h"
#include "Base/ConfigKeys.h"
#include "Base/Console.h"
#include "ModuleFolders/Platforms/ModelList.h"
#include "cli/CliCommand.h"
#include "cli/PlatformEntry.h"

namespace lirane::cli {

namespace {

int run_models(const CommandOptions& options) {
    const auto config = Base::load_config();
    const auto tag = chosen_platform(options.value("--platform"), config);
    // An empty tag skips the lookup, so a null entry covers both "nothing chosen" and "unknown
    // tag"; the message below tells the two apart by the tag.
    const auto entry = tag.empty() ? Json() : platform_entry(config, tag);
    if (entry.is_null()) {
        Base::error(tag.empty() ? "models needs --platform TAG (no translation platform is chosen)"
                                : "There is no platform " + Console::escape(tag));
        return EXIT_USAGE;
    }
    // A fetch that throws ends in status 1, which keeps a failing service distinct from the
    // EXIT_USAGE of a missing or unknown platform.
    try {
        for (const auto& name : ModelList::fetch(tag, entry)) {
            Base::print(Console::escape(name));
        }
        return 0;
    } catch (const std::exception& e) {
        Base::error("Could not list the models of " + Console::escape(tag) + ": " +
                    Console::escape(e.what()));
        return 1;
    }
}

// The constructor runs during static initialization, so the command needs no explicit set-up call
// here.
const CliCommandRegistration registration({
    "models",
    {.options = {{"--platform", "TAG"}}},
    "list the models a platform's service offers (default: the translation platform)",
    run_models,
});

} // namespace

} // namespace lirane::cli
