/*
 * Writes a project's files in two passes: the first works out the source and output path for each
 * file and enabled kind, the second creates the folders and writes. The path checks come before
 * the second pass, so a refused path throws before any write call. One writer serves the whole
 * run, and the first error ends it.
 */
#include "ModuleFolders/FileOutputer/DirectoryWriter.h"

#include "Base/Base.h"
#include "Base/LifetimeGuard.h"
#include "ModuleFolders/FileOutputer/WriterUtil.h"

#include <fmt/format.h>
#include <stdexcept>
#include <unordered_set>
#include <vector>

namespace lirane {

namespace {

// Copying the bytes into a u8string makes std::filesystem read them as UTF-8; a plain std::string
// would be read in the platform's native narrow encoding, which can differ on Windows.
std::filesystem::path path_of(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

const TranslationOutputConfig& config_of(const OutputConfig& config, TranslationMode mode) {
    return mode == TranslationMode::TRANSLATED ? config.translated_config : config.bilingual_config;
}

// A storage path comes from the project cache, which is a file anybody can edit; one that is
// absolute or climbs out with ".." would make the writer replace files outside the output
// folder.
void check_storage_path(const std::string& storage_path) {
    // Normalising first folds inner steps away: "a/../b.txt" becomes "b.txt" and passes, while
    // "a/../../b.txt" becomes "../b.txt" and is refused for its first part.
    const auto path = path_of(storage_path).lexically_normal();
    // Root name and root directory are tested separately because on Windows "C:x" and "\x" are not
    // absolute, yet joining them to the output root can drop part or all of it.
    if (storage_path.empty() || path.is_absolute() || path.has_root_name() ||
        path.has_root_directory() || (!path.empty() && *path.begin() == "..")) {
        throw std::invalid_argument(fmt::format(
            "Storage path '{}' does not stay inside the output folder; nothing was written",
            storage_path));
    }
}

// One file written in one kind.
struct WriteJob {
    TranslationMode mode;
    std::filesystem::path output_path;
    std::filesystem::path source_path;
    // Not owned: it points at a file from the `files` list in write_translation_directory, which
    // outlives the jobs.
    const CacheFile* file;
};

// An output folder that is the input folder, with outputs that keep their sources' names (or
// a source named like another's output), would replace the files being translated.
void refuse_outputs_over_sources(const std::vector<WriteJob>& jobs) {
    // Both sides resolved the same way, links and "." or ".." steps included.
    const auto resolved = [](const std::filesystem::path& path) {
        std::error_code error;
        auto canonical = std::filesystem::weakly_canonical(path, error);
        // weakly_canonical accepts a path whose last parts do not exist yet, as an output's may
        // not. If it still fails, the comparison uses the purely lexical form.
        return error ? path.lexically_normal().string() : canonical.string();
    };
    std::unordered_set<std::string> sources;
    // All sources are collected before any output is tested, because one file's output can be
    // another file's source: in a shared folder, "a.txt" with the suffix "_translated" would land
    // on an existing source "a_translated.txt".
    for (const auto& job : jobs) {
        sources.insert(resolved(job.source_path));
    }
    for (const auto& job : jobs) {
        if (sources.count(resolved(job.output_path)) != 0) {
            throw std::invalid_argument(fmt::format(
                "The output '{}' would replace a source file of the project; choose another "
                "output folder. Nothing was written",
                job.output_path.string()));
        }
    }
}

} // namespace

DirectoryWriter::DirectoryWriter(MakeWriter make_writer) : make_writer_(std::move(make_writer)) {}

std::string DirectoryWriter::with_file_suffix(const std::string& relative_path,
                                              const std::string& suffix) {
    const auto dot = relative_path.rfind('.');
    if (dot == std::string::npos) {
        return relative_path + suffix;
    }
    return relative_path.substr(0, dot) + suffix + relative_path.substr(dot);
}

void DirectoryWriter::write_translation_directory(
    const CacheProject& project, const std::filesystem::path& source_folder,
    const std::optional<std::filesystem::path>& output_folder) {
    const auto files = project.files();
    // Checked before the writer is made, so a bad path leaves no writer to enter or exit.
    for (const auto& file : files) {
        check_storage_path(file->storage_path());
    }
    const auto writer = make_writer_();
    {
        // The guard ends with this block, also when a write throws, and before the writer it
        // refers to is destroyed.
        LifetimeGuard lifetime(*writer, "writer");
        const bool source_is_folder = std::filesystem::is_directory(source_folder);
        std::vector<WriteJob> jobs;
        for (const auto& file : files) {
            const auto storage_path = file->storage_path();
            // When the source is not a folder, each file gets that one path as its source.
            const auto source_path =
                source_is_folder ? source_folder / path_of(storage_path) : source_folder;
            for (const auto mode : TRANSLATION_MODES) {
                if (!writer->can_write(mode)) {
                    continue;
                }
                const auto& kind = config_of(writer->output_config(), mode);
                // A folder given by the caller replaces the root of both kinds, so their outputs
                // are then told apart only by suffix.
                const auto root = output_folder ? output_folder : kind.output_root;
                if (!root) {
                    throw std::invalid_argument(fmt::format(
                        "No output folder for {} files of type {}",
                        mode == TranslationMode::TRANSLATED ? "translated" : "bilingual",
                        writer->get_project_type()));
                }
                // With root "out" and suffix "_translated", "sub/a.txt" goes to
                // "out/sub/a_translated.txt"; an empty suffix leaves the name unchanged.
                jobs.push_back({mode,
                                *root / path_of(with_file_suffix(storage_path, kind.name_suffix)),
                                source_path, file.get()});
            }
        }
        refuse_outputs_over_sources(jobs);
        for (const auto& job : jobs) {
            // A storage path may name sub-folders the output root does not have yet; ones that
            // already exist are no error.
            std::filesystem::create_directories(job.output_path.parent_path());
            writer->write(job.mode, job.output_path, *job.file, job.source_path);
        }
    }
}

} // namespace lirane
