/*
 * Turns the options of a task command into the overlay of settings for its run. The declared
 * option list feeds the command's syntax, and the options actually given are then translated into
 * settings keys, with languages and the thread count checked on the way. Stored settings are read
 * where an option changes only part of what they hold, and nothing is written back here.
 */
#include "cli/TaskRunSettings.h"

#include "Base/Base.h"
#include "Base/ConfigKeys.h"
#include "ModuleFolders/TaskConfig/ProjectPaths.h"
#include "ModuleFolders/TranslatorUtil/TranslatorUtil.h"
#include "cli/CliCommand.h"

#include <algorithm>
#include <charconv>
#include <fmt/format.h>
#include <fmt/ranges.h>

namespace lirane::cli {

namespace {

constexpr const char* AUTO_LANGUAGE = "auto";

// A language name as the settings store it; a source language may also be "auto".
std::string language_of(const std::string& option, const std::string& name, bool source) {
    auto accepted = TranslatorUtil::language_names();
    if (source) {
        // Put in front of the known names, so it is accepted by the same search and comes first in
        // the error message. The match is exact, including case.
        accepted.insert(accepted.begin(), AUTO_LANGUAGE);
    }
    if (std::find(accepted.begin(), accepted.end(), name) == accepted.end()) {
        throw UsageError(fmt::format("{} '{}' is not a language the settings know; accepted: {}",
                                     option, name, fmt::join(accepted, ", ")));
    }
    return name;
}

long long thread_count_of(const std::string& text) {
    long long count = -1;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), count);
    // The end check refuses trailing text such as "8x", and the sign check refuses "-3", which
    // parses as a number. Empty text and a number too large for the type are reported through the
    // failure code.
    if (failure != std::errc() || end != text.data() + text.size() || count < 0) {
        throw UsageError(fmt::format("--threads takes the number of requests sent at once, a "
                                     "whole number (0: chosen from the platform's limits), not "
                                     "'{}'",
                                     text));
    }
    return count;
}

} // namespace

const std::vector<OptionSpec>& task_setting_options() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const std::vector<OptionSpec> options = {
        {"--input", "PATH"},  {"--output", "DIR"},  {"--type", "TYPE"}, {"--platform", "TAG"},
        {"--source", "LANG"}, {"--target", "LANG"}, {"--threads", "N"},
    };
    return options;
}

RunSettings task_run_settings(const CommandOptions& options, TaskType mode) {
    RunSettings settings;
    // Every value is checked before anything is stored or started.
    if (const auto source = options.value("--source")) {
        settings.set(config_key::SOURCE_LANGUAGE, language_of("--source", *source, true));
    }
    if (const auto target = options.value("--target")) {
        settings.set(config_key::TARGET_LANGUAGE, language_of("--target", *target, false));
    }
    if (const auto threads = options.value("--threads")) {
        settings.set(config_key::USER_THREAD_COUNTS, thread_count_of(*threads));
    }
    if (const auto input = options.value("--input")) {
        settings.set(config_key::LABEL_INPUT_PATH, user_path(*input).string());
    }
    if (const auto output = options.value("--output")) {
        const auto stored = Base::load_config();
        // With automatic paths off, both folders must be spelled out. They are resolved from the
        // stored settings, which this overlay does not touch, so the automatic choice still counts
        // there.
        settings.set(config_key::AUTO_SET_OUTPUT_PATH, false);
        // The other task's folder stays where the stored settings (or the input) put it.
        const auto paths =
            project_paths_for(setting_value(stored, config_key::LABEL_INPUT_PATH), stored);
        settings.set(config_key::LABEL_OUTPUT_PATH, paths.translation_output.string());
        settings.set(config_key::POLISHING_OUTPUT_PATH, paths.polishing_output.string());
        // Comes last to overwrite one of the two folders just set: polishing with --output /out
        // keeps the resolved translation folder and sends only the polished files to /out.
        settings.set(mode == TaskType::POLISH ? config_key::POLISHING_OUTPUT_PATH
                                              : config_key::LABEL_OUTPUT_PATH,
                     user_path(*output).string());
    }
    if (const auto type = options.value("--type")) {
        settings.set(config_key::TRANSLATION_PROJECT, *type);
    }
    if (const auto platform = options.value("--platform")) {
        // The overlay replaces a top-level value whole, so the stored object is copied and one
        // entry changed; the platform chosen for the other task is thereby kept.
        auto chosen = setting_value(Base::load_config(), config_key::API_SETTINGS);
        chosen[mode == TaskType::POLISH ? "polish" : "translate"] = *platform;
        settings.set(config_key::API_SETTINGS, chosen);
    }
    return settings;
}

} // namespace lirane::cli
