#pragma once

#include "ModuleFolders/Zip/ZipDeflate.h"
#include "ModuleFolders/Zip/ZipReader.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace lirane {

// Refuses an archive with an entry whose name would climb out of the folder it is unpacked
// into (an absolute name, a drive, or a ".." step): we never unpack, but the books and
// documents we write are unpacked by others. The message names the archive and the entry.
void refuse_climbing_entries(const ZipReader& archive);

// Refuses an archive that replace_in_zip_file could not copy: an entry without a name or with
// the name of another, one whose stored data cannot be read through, or a `stored_first` entry
// that cannot be inflated (it is stored anew). Entries named in `read_whole` were read and
// inflated already and are not read again. The message names the archive and the entry.
void refuse_uncopyable_entries(const ZipReader& archive, const std::set<std::string>& read_whole,
                               std::string_view stored_first = {});

// An entry's new content: text that the writer compresses, or data compressed already (which
// callers do on every core before writing).
using ZipEntryContent = std::variant<std::string, DeflatedData>;

// Writes `output` as a copy of the source archive, entry by entry in the source's order: an
// entry named in `replacements` gets that text, every other entry is copied as it is stored.
// `stored_first` names an entry that must come first and uncompressed (an EPUB's "mimetype");
// it is moved there when the source has it elsewhere. The source is never written over, and
// nothing appears at `output` unless the whole archive was written. The contents are moved
// into the archive being written, so pass them with std::move when they are no longer needed.
// A replacement of `stored_first` must be text.
void replace_in_zip_file(const ZipReader& source, const std::filesystem::path& output,
                         std::map<std::string, ZipEntryContent> replacements,
                         std::string_view stored_first = {});

} // namespace lirane
