// lirane-cli test-api: the platform page's API test from a terminal. Every key of the
// platform gets a short request; the exit status says whether all of them answered.
#include "Base/Base.h"
#include "Base/ConfigKeys.h"
#include "Base/Console.h"
#include "ModuleFolders/SimpleExecutor/ApiTest.h"
#include "cli/CliCommand.h"
#include "cli/PlatformEntry.h"

#include <fmt/format.h>

namespace lirane::cli {

namespace {

constexpr int EXIT_KEYS_FAILED = 1;
constexpr int EXIT_NOT_STARTED = 4;

int run_test_api(const CommandOptions& options) {
    const auto config = Base::load_config();
    const auto tag = chosen_platform(options.value("--platform"), config);
    if (tag.empty()) {
        Base::error("Could not start: no platform chosen; give --platform TAG or choose the "
                    "translation platform on the platform page");
        return EXIT_NOT_STARTED;
    }
    auto entry = platform_entry(config, tag);
    if (entry.is_null()) {
        Base::error("Could not start: there is no platform " + Console::escape(tag));
        return EXIT_NOT_STARTED;
    }
    entry["tag"] = tag;

    // The same test the platform page runs as a job, here on the command's own thread.
    const Json outcome = ApiTest::run(entry);
    const auto failed = outcome.value("failure", Json::array()).size();
    return failed == 0 ? 0 : EXIT_KEYS_FAILED;
}

const CliCommandRegistration registration{{
    "test-api",
    {.options = {{"--platform", "TAG"}}},
    "send a short request with every key of the platform (default: the translation platform); "
    "exit status 0 when all keys work, 1 when any failed, 4 when there is no such platform",
    run_test_api,
}};

} // namespace

} // namespace lirane::cli
