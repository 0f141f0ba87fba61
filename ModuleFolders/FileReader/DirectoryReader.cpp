/*
 * Turns an input folder or single file into a project. The paths are collected first; each one
 * then passes the exclusion rules and the reader's own test before it is read, and its items get
 * numbers that run on across files. Files are held back in a list until language identification
 * has finished, because the statistics are computed from its results. Only then are they added to
 * the project, whose name comes from their stored paths.
 */
#include "ModuleFolders/FileReader/DirectoryReader.h"

#include "Base/Base.h"
#include "Base/LifetimeGuard.h"
#include "ModuleFolders/FileReader/IdentificationPool.h"
#include "ModuleFolders/FileReader/LanguageDetector.h"
#include "ModuleFolders/FileReader/ReaderUtil.h"
#include "ModuleFolders/FileReader/WildcardMatch.h"

#include <fmt/format.h>
#include <unicode/utf8.h>

namespace lirane {

namespace {

// path::string() would use the system's narrow encoding on Windows; u8string() gives UTF-8 on
// every platform, which the rules, stored paths and messages here work with.
std::string utf8_of(const std::filesystem::path& path) {
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Counts code points, not bytes, so a cut never splits a UTF-8 sequence: two characters of "日本語"
// are its first 6 bytes. A shorter text comes back whole.
std::string first_characters(const std::string& text, int32_t count) {
    int32_t end = 0;
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t n = 0; n < count && end < length; ++n) {
        U8_FWD_1(text.data(), end, length);
    }
    return text.substr(0, static_cast<std::size_t>(end));
}

// A folder's own files first, then each sub-folder completely, in the order the file
// system lists them. Links to folders are not followed, so a link cycle cannot trap the walk.
void walk(const std::filesystem::path& folder, std::vector<std::filesystem::path>& files) {
    // Sub-folders wait here until the listing is complete. That puts the folder's own files first
    // and closes its directory iterator before the recursion opens more.
    std::vector<std::filesystem::path> folders;
    try {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.is_directory() && !entry.is_symlink()) {
                // A link to a regular file passes this test, as is_regular_file() follows links; a
                // link to a folder fails both tests and is dropped.
                folders.push_back(entry.path());
            } else if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
    } catch (const std::filesystem::filesystem_error& e) {
        // The error may carry no path, in which case the folder being listed is named instead.
        throw std::runtime_error(fmt::format("Cannot read folder entry '{}': {}",
                                             utf8_of(e.path1().empty() ? folder : e.path1()),
                                             e.code().message()));
    }
    for (const auto& sub_folder : folders) {
        walk(sub_folder, files);
    }
}

// The detector is only needed during a read; release it however the read ends.
struct DetectorRelease {
    ~DetectorRelease() { close_lang_detector(); }
};

} // namespace

DirectoryReader::DirectoryReader(MakeReader make_reader, std::vector<std::string> exclude_rules)
    : make_reader_(std::move(make_reader)), exclude_rules_(std::move(exclude_rules)) {}

bool DirectoryReader::is_exclude(const std::filesystem::path& file_path,
                                 const std::filesystem::path& base_folder) const {
    const std::string name = utf8_of(file_path.filename());
    std::string relative;
    for (const auto& rule : exclude_rules_) {
        if (rule.empty()) {
            continue;
        }
        if (rule.find('/') == std::string::npos) {
            if (wildcard_match(rule, name)) {
                return true;
            }
            continue;
        }
        // Worked out when the first rule with "/" comes up and then reused for the other rules of
        // this file.
        if (relative.empty()) {
            relative = utf8_of(file_path.lexically_relative(base_folder));
        }
        if (wildcard_match(rule, relative)) {
            return true;
        }
    }
    return false;
}

std::string DirectoryReader::project_name_of(const std::vector<std::string>& storage_paths) {
    if (storage_paths.empty()) {
        return "EmptyProject";
    }
    const auto stem = [](const std::string& path) {
        // The stored paths are UTF-8, so the path is rebuilt through u8string; a plain std::string
        // would be read in the system's narrow encoding on Windows.
        return utf8_of(std::filesystem::path(std::u8string(path.begin(), path.end())).stem());
    };
    if (storage_paths.size() == 1) {
        return stem(storage_paths[0]);
    }
    std::string name;
    for (std::size_t i = 0; i < storage_paths.size() && i < 4; ++i) {
        // "chapter01.txt" and "intro.txt" together give "chapt&&intro".
        name += (i == 0 ? "" : "&&") + first_characters(stem(storage_paths[i]), 5);
    }
    return name;
}

CacheProjectPtr DirectoryReader::read_source_directory(const std::filesystem::path& input) {
    // Absolute, so that a bare file name still has a parent folder to be relative to.
    const auto input_path = std::filesystem::absolute(input);
    auto project = std::make_shared<CacheProject>();
    std::vector<std::filesystem::path> files;
    std::filesystem::path base_folder;
    if (std::filesystem::is_directory(input_path)) {
        base_folder = input_path;
        walk(input_path, files);
    } else if (std::filesystem::is_regular_file(input_path)) {
        base_folder = input_path.parent_path();
        files.push_back(input_path);
    } else {
        Base::warning(fmt::format("Input path '{}' does not exist or is not a file/directory.",
                                  utf8_of(input)));
        project->set_project_name(project_name_of({}));
        return project;
    }

    // Declared before the pool and the reader, so it is destroyed after both: the detector is
    // closed once nothing in this function can still use it.
    DetectorRelease release_detector;
    // Languages are identified on the other cores while the next files are parsed.
    IdentificationPool identification;
    const auto reader = make_reader_();
    std::vector<CacheFilePtr> read_files;
    {
        // Declared before the identification scope, so that scope ends first and the reader's
        // lifetime after it, also when an exception leaves the block.
        LifetimeGuard lifetime(*reader, "reader");
        const IdentificationPool::Scope identifying(identification);
        // The reader's rules must be in place before the loop, because is_exclude() reads
        // exclude_rules_ for each path.
        for (auto& rule : reader->exclude_rules()) {
            exclude_rules_.push_back(std::move(rule));
        }
        project->set_project_type(reader->get_project_type());
        // Numbers start at 1 and skipped files use none up: files with 3 and 2 items get 1 to 3
        // and 4 to 5.
        std::int64_t text_index = 1;
        for (const auto& path : files) {
            if (is_exclude(path, base_folder) || !reader->can_read(path)) {
                continue;
            }
            CacheFilePtr file = reader->read_source_file(path);
            if (!file || file->item_count() == 0) {
                continue;
            }
            file->set_storage_path(utf8_of(path.lexically_relative(base_folder).make_preferred()));
            file->set_file_project_type(reader->get_file_project_type(path).value_or(""));
            for (const auto& item : file->items()) {
                item->set_text_index(text_index++);
                item->set_model("none");
            }
            read_files.push_back(file);
        }
        // Must come before the statistics below, which need the languages of all items that were
        // read.
        identification.finish();
    }
    std::vector<std::string> storage_paths;
    for (const auto& file : read_files) {
        compute_language_stats(*file);
        project->add_file(file);
        storage_paths.push_back(file->storage_path());
    }
    project->set_project_name(project_name_of(storage_paths));
    return project;
}

} // namespace lirane
