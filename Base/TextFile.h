#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace lirane {

// Whole-file reads and writes. Failures throw std::runtime_error naming the file and the
// system's reason.
std::string read_text_file(const std::filesystem::path& path);

// A whole file in a buffer that is not cleared before it is filled (a std::string would write
// every byte twice): for large files that are parsed once.
struct FileBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
    std::string_view text() const { return {data.get(), size}; }
};
FileBytes read_file_bytes(const std::filesystem::path& path);

inline constexpr std::filesystem::perms DEFAULT_FILE_PERMISSIONS =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
    std::filesystem::perms::group_read | std::filesystem::perms::others_read;

// What a replaced file survives. Either way the new file is written beside the target and
// renamed over it, so a crash of the program leaves either the old or the new file, never a
// truncated one.
enum class Durability {
    // The file, then the rename, are flushed to disk: a power cut leaves the old or the new
    // file too. Waits for the disk to take the whole file.
    SURVIVES_POWER_LOSS,
    // Not flushed: after a power cut the file may be empty. For files that can be written again
    // at any time from what is stored, such as translated outputs.
    SURVIVES_PROGRAM_CRASH,
};

// Writes a file in pieces through a temporary file beside the target; commit() renames it over
// the target, flushed to disk first as `durability` asks. Destroyed without a commit, it
// removes the temporary file and leaves the target alone. `permissions` applies to the new
// file before any content is written.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::filesystem::path path,
                              std::filesystem::perms permissions = DEFAULT_FILE_PERMISSIONS,
                              Durability durability = Durability::SURVIVES_POWER_LOSS);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void write(std::string_view content);
    void commit();

private:
    std::filesystem::path path_;
    Durability durability_;
    std::string temporary_;
    int fd_ = -1;
    off_t written_ = 0;
    off_t writeback_started_ = 0;
};

// Writes the content to a temporary file beside the target, flushes it to disk as `durability`
// asks and renames it over the target, so a crash leaves either the old or the new file, never
// a truncated one. `permissions` applies to the new file before any content is written.
void write_file_atomically(const std::filesystem::path& path, std::string_view content,
                           std::filesystem::perms permissions = DEFAULT_FILE_PERMISSIONS,
                           Durability durability = Durability::SURVIVES_POWER_LOSS);

} // namespace lirane
