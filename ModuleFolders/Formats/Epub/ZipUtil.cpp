/*
 * Checks the entry names of an archive and writes a copy of it with some entries replaced.
 * replace_in_zip_file goes through the source's entries in order, after the one that has to come
 * first and uncompressed, and takes each from the replacements or from the source. A replacement
 * whose name the source lacks is therefore not written.
 */
#include "ModuleFolders/Formats/Epub/ZipUtil.h"

#include "ModuleFolders/Zip/ZipWriter.h"

#include <fmt/format.h>

#include <stdexcept>

namespace lirane {

namespace {

// True for a name that is absolute, starts with a drive such as "C:", or has ".." as a whole part.
// "a/../b" is caught even though it stays inside, while "a..b" passes.
bool climbs_out(std::string_view name) {
    if (name.starts_with('/') || name.starts_with('\\') || (name.size() > 1 && name[1] == ':')) {
        return true;
    }
    std::size_t start = 0;
    // Both kinds of slash separate parts. After the last part start is one past the size, which
    // ends the loop.
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) {
            end = name.size();
        }
        if (name.substr(start, end - start) == "..") {
            return true;
        }
        start = end + 1;
    }
    return false;
}

} // namespace

void refuse_climbing_entries(const ZipReader& archive) {
    for (const auto& name : archive.entry_names()) {
        if (climbs_out(name)) {
            throw ZipError(fmt::format("{}: the entry '{}' would be unpacked outside its folder; "
                                       "the archive is refused",
                                       archive.path().string(), name));
        }
    }
}

void refuse_uncopyable_entries(const ZipReader& archive, const std::set<std::string>& read_whole,
                               std::string_view stored_first) {
    std::set<std::string_view> seen;
    for (const auto& name : archive.entry_names()) {
        if (name.empty() || !seen.insert(name).second) {
            throw ZipError(fmt::format(
                "{}: the archive holds {} '{}'; it cannot be copied", archive.path().string(),
                name.empty() ? "an entry without a name" : "twice the entry", name));
        }
        if (read_whole.contains(name)) {
            continue;
        }
        // Follows how replace_in_zip_file treats entries without a replacement: stored_first is
        // read whole, the others are copied.
        if (name == stored_first) {
            archive.read(name);
        } else {
            archive.check_stored(name);
        }
    }
}

void replace_in_zip_file(const ZipReader& source, const std::filesystem::path& output,
                         std::map<std::string, ZipEntryContent> replacements,
                         std::string_view stored_first) {
    std::error_code ec;
    // The error code keeps a missing output file from throwing; the answer is then false. This
    // check and the next come before the writer is given the output path.
    if (std::filesystem::equivalent(source.path(), output, ec)) {
        throw ZipError(fmt::format("{}: the output would replace its own source; nothing written",
                                   output.string()));
    }
    refuse_climbing_entries(source);
    ZipWriter writer(output);
    const auto add_entry = [&](const std::string& name, ZipWriter::Compression compression) {
        if (const auto found = replacements.find(name); found != replacements.end()) {
            if (auto* text = std::get_if<std::string>(&found->second)) {
                // The content is moved out of the map, which relies on a name being added once.
                writer.add(name, std::move(*text), compression);
            } else if (compression == ZipWriter::Compression::Deflate) {
                writer.add(name, std::get<DeflatedData>(std::move(found->second)));
            } else {
                throw std::invalid_argument(
                    fmt::format("the entry '{}' must be stored, not given compressed", name));
            }
        } else if (compression == ZipWriter::Compression::Store) {
            writer.add(name, source.read(name), compression);
        } else {
            writer.copy(source, name);
        }
    };
    // Written ahead of the loop, which then skips it, so it is the first entry wherever it stood
    // in the source.
    if (!stored_first.empty() && source.contains(stored_first)) {
        add_entry(std::string(stored_first), ZipWriter::Compression::Store);
    }
    for (const auto& name : source.entry_names()) {
        if (name != stored_first) {
            add_entry(name, ZipWriter::Compression::Deflate);
        }
    }
    writer.finish();
}

} // namespace lirane
