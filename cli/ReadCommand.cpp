// lirane-cli read: reads an input as the start page would and shows what a user wants to
// know before translating: the files, their items, what was left out and the languages.
#include "Base/Base.h"
#include "Base/ConfigKeys.h"
#include "Base/Console.h"
#include "ModuleFolders/Engine/Engine.h"
#include "ModuleFolders/FileReader/FileReader.h"
#include "cli/CliCommand.h"

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <set>

namespace lirane::cli {

namespace {

// Joins the entries in the form "ja (120 items, 0.95), en (3 items, 0.80)", with the separator
// placed before every entry but the first.
std::string languages_text(const std::vector<LanguageStat>& stats) {
    std::string text;
    for (const auto& stat : stats) {
        text += fmt::format("{}{} ({} items, {:.2f})", text.empty() ? "" : ", ", stat.code,
                            stat.count, stat.confidence);
    }
    return text.empty() ? "-" : text;
}

// Prints one block per file and then the totals. Excluded items are counted anew for each file and
// added to the sum, so 100 items with 8 excluded are reported as 92 to translate.
void print_project(const CacheProject& project) {
    std::size_t total_items = 0;
    std::size_t total_excluded = 0;
    for (const auto& file : project.files()) {
        std::size_t excluded = 0;
        for (const auto& item : file->items()) {
            excluded += item->translation_status() == TranslationStatus::EXCLUDED ? 1 : 0;
        }
        total_items += file->item_count();
        total_excluded += excluded;
        Base::print(Console::escape(
            fmt::format("{}\n    type {}, encoding {}, {} items, {} excluded\n    languages: {}\n"
                        "    low confidence: {}",
                        file->storage_path(), file->file_project_type(), file->encoding(),
                        file->item_count(), excluded, languages_text(file->language_stats()),
                        languages_text(file->lc_language_stats()))));
    }
    Base::print(Console::escape(
        fmt::format("Project \"{}\" ({}): {} files, {} items, {} excluded, {} to translate",
                    project.project_name(), project.project_type(), project.file_count(),
                    total_items, total_excluded, total_items - total_excluded)));
}

// The files of an input folder that the read left out: no reader takes them, an exclusion
// rule names them, or they hold nothing to translate. A long list is cut short.
void print_skipped(const std::filesystem::path& input, const CacheProject& project) {
    // Limits only what is printed: with 53 skipped files, 50 are named and the last line says that
    // 3 more exist.
    constexpr std::size_t SHOWN = 50;
    std::set<std::string> read;
    for (const auto& file : project.files()) {
        // Storage paths are matched as paths relative to the input folder. Both sides are brought
        // to forward slashes, so the lookup below is plain string equality.
        read.insert(std::filesystem::path(file->storage_path()).generic_string());
    }
    std::vector<std::string> skipped;
    std::error_code error;
    // The error_code forms keep the walk from throwing on a folder it cannot open or advance
    // through. Such an error ends the loop, and the files collected up to then are still listed.
    for (auto it = std::filesystem::recursive_directory_iterator(input, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error)) {
            const auto relative = it->path().lexically_relative(input).generic_string();
            if (!read.contains(relative)) {
                skipped.push_back(relative);
            }
        }
    }
    // Directory iteration has no specified order; sorting makes the output repeatable and decides
    // which names fall within the limit.
    std::sort(skipped.begin(), skipped.end());
    for (std::size_t i = 0; i < skipped.size() && i < SHOWN; ++i) {
        Base::print(Console::escape("Skipped: " + skipped[i]));
    }
    if (skipped.size() > SHOWN) {
        Base::print(fmt::format("... and {} more skipped files", skipped.size() - SHOWN));
    }
}

// Settles the project type and exclusion rules, checks the type, reads the input and prints the
// result. Status 0 needs a project with at least one item; a failed read or an empty project gives
// 1, and a usage error is passed on to the caller.
int run_read(const CommandOptions& options) {
    try {
        const Json config = Base::load_config();
        // The argument of value_or is evaluated even when the option is given, so the stored
        // setting is read, and has to be a string, in either case. The same holds for the rules
        // below.
        const std::string type = options.value("--type").value_or(
            config_value(config, config_key::TRANSLATION_PROJECT).get<std::string>());
        const std::string rules =
            options.value("--exclude")
                .value_or(
                    config_value(config, config_key::LABEL_INPUT_EXCLUDE_RULE).get<std::string>());

        // The reader as every front end builds it.
        const Engine engine;
        const FileReader& file_reader = engine.reader();
        const auto types = file_reader.get_support_project_types();
        // The cache type is accepted beside the types the reader lists, which is why the message
        // names it separately. Checking before the read means a mistyped name is answered with the
        // available ones.
        if (type != FileReader::LIRANE_CACHE &&
            std::find(types.begin(), types.end(), type) == types.end()) {
            std::string known;
            for (const auto& t : types) {
                known += (known.empty() ? "" : ", ") + t;
            }
            throw UsageError(fmt::format("unknown project type '{}' (available: {}, {})", type,
                                         known, FileReader::LIRANE_CACHE));
        }
        const auto input = user_path(options.positional());
        const auto project = file_reader.read_files(type, input, rules);
        if (!project) {
            return 1;
        }
        print_project(*project);
        // Skipped files are looked for only when a folder was read as something other than a
        // cache; a single file has no folder to walk.
        if (type != FileReader::LIRANE_CACHE && std::filesystem::is_directory(input)) {
            print_skipped(input, *project);
        }
        // Checked after the listing, so the user has already seen the files and the skipped ones
        // when the error appears.
        if (project->count_items() == 0) {
            Base::error("Nothing to translate was found in the input.");
            return 1;
        }
        return 0;
    } catch (const UsageError&) {
        // UsageError derives from std::runtime_error, so without this earlier handler the next one
        // would catch it and turn it into "Reading failed" with status 1.
        throw;
    } catch (const std::exception& e) {
        Base::error(Console::escape(fmt::format("Reading failed: {}", e.what())));
        return 1;
    }
}

const CliCommandRegistration registration({
    "read",
    {.options = {{"--type", "TYPE"}, {"--exclude", "RULES"}}, .positional = "PATH"},
    "read a folder or file and list its files, items, excluded items and languages, and the "
    "files it skipped",
    run_read,
});

} // namespace

} // namespace lirane::cli
